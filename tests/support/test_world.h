#pragma once
// A world for component tests: fixed frame steps, captured log lines and sent messages. Making
// one resets the game's process-wide values (game/core/game_state.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/scenes/content.h"
#include "engine/scenes/scene_loader.h"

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

  // Content for this world: the shipped content/ folder plus anything added in memory. The
  // world's scene manager uses it, so instantiate-by-name and template fields see it too.
  Content& content() { return *content_; }
  // An in-memory template; it shadows a file of the same name.
  void add_template(std::string_view name, std::string_view json);
  // Builds an object tree from a JSON object (plain, or {"template": ...}) as a template
  // would be built: awake/on_enable have run on return, start comes with the next step.
  // A content error fails the test and gives an empty object named "spawn failed".
  GameObject& spawn(std::string_view json, GameObject* parent = nullptr);
  // The same, returning the error instead of failing the test.
  Instantiated try_spawn(std::string_view json, GameObject* parent = nullptr);
  // Loads a scene document ({"objects": [...]}) into this world without clearing it.
  SceneBuild load_scene_json(std::string_view json);

 private:
  LogCapture log_;
  std::unique_ptr<World> world_;
  std::vector<SentMessage> messages_;
  std::shared_ptr<Content> content_;
};

}  // namespace corvane::testing
