// The settings panel: sliders and the sound switch store at once, take effect at once (volumes,
// listener, look sensitivity), and the saved ones hold from the next menu start.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/ui/slider.h"
#include "game/core/control_bindings.h"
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

// The controls page: a row's button captures the next key, mouse button or controller button;
// a clash is refused with the other action named and changes nothing; each choice is stored
// at once and read back at the next start; reset brings back the game's controls.
TEST_F(Settings, TheControlsPageRebindsRefusesClashesAndResets) {
  constexpr std::string_view kPage = "Menu/bindings_panel/card";
  go_to(PlatformId::Desktop, "", "en");
  open_settings();
  press(std::string(kCard) + "/controls_button");
  ASSERT_TRUE(shown("Menu/bindings_panel"));
  InputSystem& in = world_->system<InputSystem>();
  struct Step {
    const char* row;
    bool pad;
    void (*feed)(InputSystem&);
    const char* caption;  // the row's caption after it
    const char* message;
  };
  const Step steps[] = {
      {"fire", false, [](InputSystem& s) { s.key_down(Key::F); }, "F", "FIRE IS SET"},
      {"reload", false,
       [](InputSystem& s) {
         s.mouse_button(2, true, {5, 5});
       },
       "MouseMiddle", "RELOAD IS SET"},
      {"med_kit", false, [](InputSystem& s) { s.key_down(Key::F); }, "H",
       "THAT IS ALREADY BOUND TO FIRE"},
      {"air_strike", false, [](InputSystem& s) { s.key_down(Key::Escape); }, "E",
       "THAT KEY STAYS WITH THE PAUSE"},
      {"med_kit", true, [](InputSystem& s) { s.pad_button(PadButton::A, true); }, "A",
       "MED KIT IS SET"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.row);
    const std::string row = std::string(kPage) + "/row_" + st.row;
    press(row + (st.pad ? "/pad_button" : "/key_button"));
    st.feed(in);
    world_.step();
    in.release_all();
    world_.step();
    ASSERT_TRUE(shown("Menu/bindings_panel"));
    EXPECT_EQ(text_at(row + (st.pad ? "/pad_button/caption" : "/key_button/caption")), st.caption);
    EXPECT_EQ(text_at(std::string(kPage) + "/message"), st.message);
  }
  EXPECT_EQ(Prefs::get_string("bind_fire"), "F");
  EXPECT_EQ(Prefs::get_string("bind_reload"), "MouseMiddle");
  EXPECT_EQ(Prefs::get_string("pad_bind_med_kit"), "A");
  EXPECT_FALSE(Prefs::has_key("bind_med_kit"));
  EXPECT_EQ(process_state().bindings.desktop(Action::Fire), DesktopControl::key(Key::F));

  // The next start reads them back; the page shows them.
  process_state().bindings.reset();
  load("main_menu");
  EXPECT_EQ(process_state().bindings.desktop(Action::Reload), DesktopControl::mouse(2));
  open_settings();
  press(std::string(kCard) + "/controls_button");
  EXPECT_EQ(text_at(std::string(kPage) + "/row_fire/key_button/caption"), "F");
  press(std::string(kPage) + "/reset_button");
  EXPECT_EQ(text_at(std::string(kPage) + "/row_fire/key_button/caption"), "MouseLeft");
  EXPECT_FALSE(Prefs::has_key("bind_fire"));
  EXPECT_FALSE(Prefs::has_key("pad_bind_med_kit"));
  press(std::string(kPage) + "/back_button");
  EXPECT_FALSE(shown("Menu/bindings_panel"));
  EXPECT_TRUE(shown(std::string(kCard)));

  go_android();
  open_settings();
  EXPECT_FALSE(shown(std::string(kCard) + "/controls_button"));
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
