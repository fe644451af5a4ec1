#pragma once
// The real menu scene in a TestWorld, with the bridge as the scene sets it up (off the host by
// default: videos are granted at once) and a fresh store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../services/fake_host.h"
#include "engine/runtime/game_object.h"
#include "engine/scenes/content_root.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/services/advisory_screen.h"
#include "game/services/host_gateway.h"
#include "game/services/localization_manager.h"
#include "support/test_world.h"

namespace corvane::game::testing {

// Process-wide values the menus touch, back to a fresh start.
inline void reset_menu_state() {
  AppServices::reset();
  Prefs::reset_fallback();
  LocalizationManager::reset();
  reset_game_state();
}

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override { reset_menu_state(); }
  void TearDown() override { reset_menu_state(); }

  // On a platform with that locale and pinned language (--lang; empty for none); on Android the
  // host answers from `host_`.
  void go_to(PlatformId platform, std::string locale, std::string language = {}) {
    ServicesConfig config;
    config.platform = platform;
    config.headless = true;
    config.content_root = content_root();
    config.locale = std::move(locale);
    config.language = std::move(language);
    services_ = std::make_unique<Services>(config);
    AppServices::use(services_.get());
    AppServices::use_host(platform == PlatformId::Android ? &host_ : nullptr);
  }

  // On Android with a host answering from `host_`.
  void go_android() {
    services_ = std::make_unique<Services>(ServicesConfig{PlatformId::Android, true});
    AppServices::use(services_.get());
    AppServices::use_host(&host_);
  }

  void load(std::string_view scene) {
    auto error = world_->system<SceneManager>().load_scene_now(scene);
    ASSERT_FALSE(error) << error->text();
    world_.step();
  }

  // The advisory's background load of the menu, read and switched to.
  void finish_advisory() {
    auto* advisory = world_->find_object_of_type<AdvisoryScreen>();
    ASSERT_NE(advisory, nullptr);
    const SceneLoadOperation* op = advisory->operation();
    ASSERT_NE(op, nullptr) << "the menu is not being loaded yet";
    op->wait_for_background();
    world_.step(2);
    ASSERT_EQ(world_->system<SceneManager>().active_scene_name(), "main_menu");
    world_.step();
  }

  GameObject& object(std::string_view path) {
    GameObject* o = world_->find(path);
    if (!o) ADD_FAILURE() << "no active object at " << path;
    return o ? *o : world_->create_object("missing");
  }
  bool shown(std::string_view path) { return world_->find(path) != nullptr; }
  // Clicks the button at that path, as a finished tap would, and lets a frame pass.
  void press(std::string_view path) {
    auto* button = object(path).get_component<Button>();
    ASSERT_NE(button, nullptr) << path << " is no button";
    EXPECT_TRUE(button->click()) << path;
    world_.step();
  }
  std::string text_at(std::string_view path) {
    auto* t = object(path).get_component<Text>();
    return t ? t->text : std::string();
  }
  HostGateway& bridge() { return *HostGateway::instance.get(); }
  // The screen states reported, in order, as the log shows them.
  std::vector<int> states() const {
    std::vector<int> out;
    for (const std::string& line : const_cast<corvane::testing::TestWorld&>(world_).log().lines())
      if (line.rfind("changeState", 0) == 0) out.push_back(std::stoi(line.substr(11)));
    return out;
  }

  corvane::testing::TestWorld world_;
  FakeHost host_;
  std::unique_ptr<Services> services_;
};

}  // namespace corvane::game::testing
