// The settings panel: sliders and the sound switch store at once, take effect at once (volumes,
// listener, look sensitivity), and the saved ones hold from the next menu start.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"
#include "game/core/game_state.h"
#include "game/progression/audio_volume.h"
#include "game/tutorial/main_menu_tutorial.h"
#include "menu_fixture.h"

namespace corvane::game::testing {
namespace {

constexpr std::string_view kCard = "Menu/settings_panel/card";

class Settings : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    AudioListener::set_volume(1);
    Prefs::set_int("main_menu_tut", MainMenuTutorial::kFinished);
  }
  void TearDown() override {
    AudioListener::set_volume(1);
    MenuFixture::TearDown();
  }
  void open_settings() {
    load("main_menu");
    press("Menu/title_panel/settings_button");
  }
  Slider& slider(std::string_view row) {
    auto* s =
        object(std::string(kCard) + "/" + std::string(row) + "/slider").get_component<Slider>();
    EXPECT_NE(s, nullptr) << row;
    return *s;
  }
  // As a drag would: the slider reports the change to its row.
  void move(std::string_view row, float value) {
    slider(row).set_value(value);
    world_.step();
  }
};

TEST_F(Settings, AFreshInstallShowsTheMiddleOfEverySlider) {
  open_settings();
  EXPECT_FLOAT_EQ(slider("sound_row").value, 0.5f);
  EXPECT_FLOAT_EQ(slider("music_row").value, 0.5f);
  EXPECT_FLOAT_EQ(slider("sensitivity_row").value, 0.5f);
  EXPECT_FLOAT_EQ(Prefs::get_float("sen_value"), 1.0f);
  EXPECT_EQ(Prefs::get_int("music"), 1);
}

TEST_F(Settings, SlidersStoreAndApplyAtOnce) {
  open_settings();
  move("sound_row", 0.3f);
  move("music_row", 0.8f);
  EXPECT_FLOAT_EQ(Prefs::get_float("sound_value"), 0.3f);
  EXPECT_FLOAT_EQ(process_state().sound_volume, 0.3f);
  EXPECT_FLOAT_EQ(Prefs::get_float("music_value"), 0.8f);
  EXPECT_FLOAT_EQ(process_state().music_volume, 0.8f);
  // Every source follows its kind within a frame.
  auto* click = object("main_camera").get_component<AudioSource>();
  auto* music = object("menu_music").get_component<AudioSource>();
  ASSERT_TRUE(click && music);
  EXPECT_FLOAT_EQ(click->volume, 0.3f);
  EXPECT_FLOAT_EQ(music->volume, 0.8f);

  // The lowest sensitivity is 0.1, not 0; the slider then shows half of it.
  move("sensitivity_row", 0.0f);
  EXPECT_FLOAT_EQ(Prefs::get_float("sen_value"), 0.1f);
  EXPECT_FLOAT_EQ(slider("sensitivity_row").value, 0.05f);
  EXPECT_FLOAT_EQ(process_state().look_sensitivity, 0.1f);
  move("sensitivity_row", 0.75f);
  EXPECT_FLOAT_EQ(Prefs::get_float("sen_value"), 1.5f);
  EXPECT_FLOAT_EQ(process_state().look_sensitivity, 1.5f);
}

TEST_F(Settings, TheSwitchMutesEverySoundAndBack) {
  open_settings();
  const std::string sw = std::string(kCard) + "/music_switch";
  press(sw + "/off_button");
  EXPECT_EQ(Prefs::get_int("music"), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_TRUE(shown(sw + "/off_button/lit"));
  EXPECT_FALSE(shown(sw + "/on_button/lit"));
  press(sw + "/on_button");
  EXPECT_EQ(Prefs::get_int("music"), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(shown(sw + "/on_button/lit"));
}

// A desktop's frames wait for the display unless the player turns it off; the window reads the
// app flag. A phone has no such row.
TEST_F(Settings, TheVsyncSwitchSetsTheFlagTheWindowReads) {
  go_to(PlatformId::Desktop, "");
  open_settings();
  const std::string sw = std::string(kCard) + "/vsync_switch";
  ASSERT_TRUE(shown(sw));
  EXPECT_TRUE(AppServices::flags().vsync);
  EXPECT_TRUE(shown(sw + "/on_button/lit"));
  press(sw + "/off_button");
  EXPECT_EQ(Prefs::get_int("vsync"), 0);
  EXPECT_FALSE(AppServices::flags().vsync);
  EXPECT_TRUE(shown(sw + "/off_button/lit"));
  EXPECT_FALSE(shown(sw + "/on_button/lit"));
  press(sw + "/on_button");
  EXPECT_EQ(Prefs::get_int("vsync"), 1);
  EXPECT_TRUE(AppServices::flags().vsync);

  go_android();
  open_settings();
  EXPECT_FALSE(shown(sw));
  EXPECT_TRUE(shown(std::string(kCard) + "/music_switch"));
}

// The desktop's control rows: each stores its key, holds at once (the look code and the scope
// read the process state) and lights the chosen side; a phone has no such rows.
TEST_F(Settings, TheInvertLookAndScopeToggleRowsStoreAndHoldAtOnce) {
  struct Row {
    const char* row;
    const char* key;
    bool (*held)();
  };
  const Row rows[] = {
      {"invert_y_switch", "invert_y", [] { return process_state().invert_look_y; }},
      {"scope_toggle_switch", "scope_toggle", [] { return process_state().scope_toggle; }}};
  go_to(PlatformId::Desktop, "");
  open_settings();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    const std::string sw = std::string(kCard) + "/" + r.row;
    ASSERT_TRUE(shown(sw));
    EXPECT_FALSE(r.held());
    EXPECT_TRUE(shown(sw + "/off_button/lit"));
    press(sw + "/on_button");
    EXPECT_EQ(Prefs::get_int(r.key), 1);
    EXPECT_TRUE(r.held());
    EXPECT_TRUE(shown(sw + "/on_button/lit"));
    EXPECT_FALSE(shown(sw + "/off_button/lit"));
  }
  // Kept for the next launch: the menu's start reads them back.
  process_state().invert_look_y = process_state().scope_toggle = false;
  load("main_menu");
  for (const Row& r : rows) EXPECT_TRUE(r.held()) << r.row;
  open_settings();
  for (const Row& r : rows) {
    const std::string sw = std::string(kCard) + "/" + r.row;
    press(sw + "/off_button");
    EXPECT_EQ(Prefs::get_int(r.key), 0) << r.row;
    EXPECT_FALSE(r.held()) << r.row;
  }
  go_android();
  open_settings();
  for (const Row& r : rows) EXPECT_FALSE(shown(std::string(kCard) + "/" + r.row)) << r.row;
}

// Saved settings hold from the menu's start, before settings is ever opened.
TEST_F(Settings, SavedSensitivityAndSwitchHoldAtMenuStart) {
  Prefs::set_float("sen_value", 1.6f);
  Prefs::set_int("music", 0);
  load("main_menu");
  EXPECT_FALSE(shown("Menu/settings_panel"));
  EXPECT_FLOAT_EQ(process_state().look_sensitivity, 1.6f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(Settings, AMusicSourcePlaysAtTheStoredVolumeFromItsFirstFrame) {
  Prefs::set_float("music_value", 0.2f);
  GameObject& o = world_.spawn(
      R"({"name": "radio", "components": [{"type": "AudioSource"},
          {"type": "AudioPause1", "isMusic": true}]})");
  EXPECT_FLOAT_EQ(o.get_component<AudioSource>()->volume, 0.2f);
  EXPECT_FLOAT_EQ(process_state().music_volume, 0.2f);
}

}  // namespace
}  // namespace corvane::game::testing
