#include "support/test_world.h"

#include <cmath>

namespace corvane::testing {

TestWorld::TestWorld() : world_(std::make_unique<World>()) {
  world_->set_message_observer([this](const GameObject& target, Name message, const Value& arg) {
    SentMessage m{target.path(), std::string(message.str()), arg, {}};
    if (arg.type() == ValueType::String) m.string_arg = std::string(arg.as_string());
    m.arg = m.arg.type() == ValueType::String ? Value() : arg;
    messages_.push_back(std::move(m));
  });
}

TestWorld::~TestWorld() { world_.reset(); }

std::vector<SentMessage> TestWorld::messages_named(std::string_view name) const {
  std::vector<SentMessage> out;
  for (const auto& m : messages_)
    if (m.message == name) out.push_back(m);
  return out;
}

void TestWorld::step(int frames, float dt) { world_->step_frames(frames, dt); }

void TestWorld::run_for(float seconds, float dt) {
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  step(frames, dt);
}

}  // namespace corvane::testing
