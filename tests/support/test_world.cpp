/*
 * Lets a test drive its own World: JSON text is parsed, then handed to the object builder or the
 * scene loader together with this world's content. The constructor wires that content and the
 * message observer in before a test can act, so whatever the observer is told lands in messages_
 * in order. Bad JSON is returned as an error by try_spawn and load_scene_json, but recorded as a
 * test failure by spawn and add_template.
 */
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scenes/content_root.h"
#include "engine/scenes/scene_manager.h"
#include "game/core/game_state.h"

namespace corvane::testing {

TestWorld::TestWorld()
    : world_(std::make_unique<World>()), content_(std::make_shared<Content>(content_root())) {
  // Every test starts from a fresh process: nothing a test left in the game's values leaks on.
  game::reset_game_state();
  world_->system<SceneManager>().set_content(content_);
  world_->set_message_observer([this](const GameObject& target, Name message, const Value& arg) {
    SentMessage m{target.path(), std::string(message.str()), arg, {}};
    // The text is copied because the stored Value could outlive the characters it refers to; arg
    // is then left empty for strings.
    if (arg.type() == ValueType::String) m.string_arg = std::string(arg.as_string());
    m.arg = m.arg.type() == ValueType::String ? Value() : arg;
    messages_.push_back(std::move(m));
  });
}

TestWorld::~TestWorld() {
  // Members die in reverse order, so messages_ and content_ would go before the world whose
  // observer writes to messages_.
  world_.reset();
}

std::vector<SentMessage> TestWorld::messages_named(std::string_view name) const {
  std::vector<SentMessage> out;
  for (const auto& m : messages_)
    if (m.message == name) out.push_back(m);
  return out;
}

void TestWorld::step(int frames, float dt) {
  world_->step_frames(frames, dt);
}

void TestWorld::run_for(float seconds, float dt) {
  // The small subtraction absorbs rounding: 0.5 s at 1/60 stays 30 frames even if the division
  // gives 30.000002, while 0.51 s still rounds up to 31.
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  step(frames, dt);
}

void TestWorld::add_template(std::string_view name, std::string_view json) {
  JsonFile parsed = parse_json_text(json, "templates/" + std::string(name) + ".json");
  if (!parsed.ok()) {
    ADD_FAILURE() << parsed.error.text();
    return;
  }
  content_->add_json("template", name, std::move(*parsed.json));
}

Instantiated TestWorld::try_spawn(std::string_view json, GameObject* parent) {
  JsonFile parsed = parse_json_text(json, "snippet.json");
  if (!parsed.ok()) {
    Instantiated out;
    out.error = parsed.error;
    return out;
  }
  return build_object_json(*world_, *content_, *parsed.json, "snippet.json", parent);
}

GameObject& TestWorld::spawn(std::string_view json, GameObject* parent) {
  Instantiated made = try_spawn(json, parent);
  if (made.root) return *made.root;
  ADD_FAILURE() << (made.error ? made.error->text() : std::string("spawn gave no object"));
  return world_->create_object("spawn failed");
}

SceneBuild TestWorld::load_scene_json(std::string_view json) {
  JsonFile parsed = parse_json_text(json, "scene.json");
  if (!parsed.ok()) {
    SceneBuild out;
    out.error = parsed.error;
    return out;
  }
  // The qualified name picks the free loader; unqualified, it would find this member.
  return corvane::load_scene_json(*world_, *content_, *parsed.json, "scene.json");
}

}  // namespace corvane::testing
