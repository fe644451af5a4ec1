#pragma once
// A world for component tests: fixed frame steps, captured log lines and sent messages.
#include <string>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"

namespace corvane::testing {

struct SentMessage {
  std::string target;  // path of the receiving object
  std::string message;
  Value arg;
  std::string string_arg;  // the text of a string argument, kept past the call
};

class TestWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  TestWorld();
  ~TestWorld();

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  LogCapture& log() { return log_; }
  const std::vector<SentMessage>& messages() const { return messages_; }
  // Messages of this name, in order.
  std::vector<SentMessage> messages_named(std::string_view name) const;
  void clear_messages() { messages_.clear(); }

  void step(int frames = 1, float dt = kFrame);
  // Steps until that much unscaled time has passed.
  void run_for(float seconds, float dt = kFrame);

 private:
  LogCapture log_;
  std::unique_ptr<World> world_;
  std::vector<SentMessage> messages_;
};

}  // namespace corvane::testing
