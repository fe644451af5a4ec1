#pragma once
// Builds small mission scenes from JSON, as content would, with templates kept in memory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime/random.h"
#include "engine/scenes/content.h"
#include "engine/scenes/scene_loader.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/text.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/mission/mission_manager.h"
#include "support/test_world.h"

namespace corvane::game::testing {

using nlohmann::json;

class MissionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppServices::reset();
    Prefs::reset_fallback();
    content_ = std::make_shared<Content>("/nonexistent-content");
    w->system<SceneManager>().set_content(content_);
  }
  void TearDown() override { AppServices::reset(); }

  // Objects in file order; life-cycles run before it returns.
  void build(const json& objects) {
    SceneBuild built = load_scene_json(w.world(), *content_, json{{"objects", objects}}, "test");
    ASSERT_TRUE(built.ok()) << built.error->text();
  }
  // A root by name, or a path below it; inactive objects too (World::find skips them).
  GameObject& find(std::string_view path) {
    std::string_view root_name = path.substr(0, path.find('/'));
    std::vector<GameObject*> roots;
    w->roots(roots);
    for (GameObject* r : roots) {
      if (r->destroyed() || r->name() != root_name) continue;
      if (root_name.size() == path.size()) return *r;
      if (GameObject* o = r->find_child(path.substr(root_name.size() + 1))) return *o;
    }
    // The test has failed; an empty stand-in keeps the rest of it from crashing.
    ADD_FAILURE() << "no object " << path;
    return w->create_object("missing " + std::string(path));
  }
  template <class T>
  T& component(std::string_view path) {
    GameObject& o = find(path);
    if (T* c = o.get_component<T>()) return *c;
    ADD_FAILURE() << "no " << T::kTypeName << " on " << path;
    return *o.add_component<T>();
  }
  std::string text(std::string_view path) { return component<Text>(path).text; }
  size_t count(const char* message) { return w.messages_named(message).size(); }

  // Seeds the generator so that the next draws satisfy `draws` (a deterministic search).
  static void seed_so_that(const std::function<bool()>& draws) {
    for (uint64_t s = 1; s < 10000; ++s) {
      Random::seed(s);
      if (!draws()) continue;
      Random::seed(s);
      return;
    }
    FAIL() << "no seed found";
  }

  corvane::testing::TestWorld w;
  std::shared_ptr<Content> content_;
};

// A text element object for a scene snippet.
inline json text_object(const std::string& name, const std::string& value = "") {
  return {{"name", name}, {"components", {{{"type", "Text"}, {"text", value}}}}};
}

}  // namespace corvane::game::testing
