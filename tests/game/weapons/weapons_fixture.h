#pragma once
// Small player scenes for the weapon tests: a HUD, the main camera, a level layout and the
// player, built from JSON as content would build them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/input_system.h"
#include "engine/runtime/random.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/mission/mission_hud.h"
#include "game/mission/mission_manager.h"
#include "game/progression/weapon_loadout.h"
#include "game/weapons/touch_look.h"
#include "support/test_world.h"
#include "tests/game/mission/hud_modes.h"

namespace corvane::game::testing {

using nlohmann::json;

class WeaponsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppServices::reset();
    Prefs::reset_fallback();
    Random::seed(7);
    process_state().level_no = 5;
    w->system<UiSystem>();
    // The weapon record lives in this test's world; it starts from the fresh store's levels.
    if (WeaponLoadout* data = WeaponLoadout::instance()) data->carry_levels_of(1);
  }
  void TearDown() override { AppServices::reset(); }

  GameObject& spawn(const json& object) { return w.spawn(object.dump()); }
  InputSystem& input() { return w->system<InputSystem>(); }

  // The HUD; it is put in its screen mode after its awake, which starts it playing.
  MissionHud& hud(HudMode mode = HudMode::Playing) {
    GameObject& o =
        spawn({{"name", "hud"}, {"tag", "ingamegui"}, {"components", {{{"type", "InGameGUI"}}}}});
    MissionHud* gui = o.get_component<MissionHud>();
    enter_mode(*gui, mode);
    return *gui;
  }
  GameObject& camera(float fov = 60) {
    return spawn({{"name", "main_camera"},
                  {"tag", "MainCamera"},
                  {"components", {{{"type", "Camera"}, {"field_of_view", fov}}}}});
  }
  // x = highest yaw, y = lowest yaw, z = start yaw.
  GameObject& env(float x_max, float x_min, float start) {
    return spawn(
        {{"name", "env"},
         {"tag", "env"},
         {"components", {{{"type", "array_start_pos"}, {"rot_x_limits", {x_max, x_min, start}}}}}});
  }

  corvane::testing::TestWorld w;
};

}  // namespace corvane::game::testing
