// Effect and click sounds, radio chatter and the mission music.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "game/enemies/wave_spawner.h"

namespace corvane::game::testing {
namespace {

// These tests send named messages to spawned objects and compare the sounds logged for each with a
// table or timeline. Three fixtures share the clip and log helpers of the base: one for camera
// effects, one for mission music and one for radio chatter. Effects are read in the frame they are
// sent, while music and chatter need world steps, so their expected times count the frames run so
// far. The volumes live in process-wide state, which the base fixture resets around each test.
class EffectsTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    for (const char* c : {"click", "tick", "jet", "beep", "fire", "win", "heavy", "dead"})
      clip(c, 0.2f);
    camera_ = &w.spawn(R"({"name":"camera","components":[
      {"type":"AudioSource","play_on_awake":false},
      {"type":"PlayFX","click":"click","air_strike_sound":"jet","request_air_strike":"beep",
       "open_fire":"fire","mission_accomplish":"win","under_heavy_fire":"heavy",
       "player_killed":["dead"],"play_sound":"tick"},
      {"type":"play_fx","click_sound":"tick"}]})");
  }
  GameObject* camera_ = nullptr;
};

// One message and the plays it must log, in log order, first at sound volume 1 and then at 0. An
// empty `sound_off` means the message is silenced by the switch.
struct EffectCase {
  const char* name;
  const char* message;
  std::vector<Heard> sound_on;  // at time 0
  std::vector<Heard> sound_off;
};

class Effects : public EffectsTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, PlayAtTheirVolumeAndRespectTheSoundSwitch) {
  const EffectCase& c = GetParam();
  w->send(*camera_, Name(c.message));
  EXPECT_EQ(heard("camera"), c.sound_on);
  // Clearing the log keeps the first round's plays out of the second comparison. No frame runs
  // between the rounds, so both still log time 0.00.
  w.log().clear();
  process_state().sound_volume = 0;
  w->send(*camera_, Name(c.message));
  EXPECT_EQ(heard("camera"), c.sound_off);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, Effects,
    ::testing::Values(
        // Both sit on the camera: "Click" plays both; the HUD click ignores the sound switch.
        EffectCase{"Click",
                   "Click",
                   {{"click", "0.00", "0.30"}, {"tick", "0.00", "1.00"}},
                   {{"tick", "0.00", "1.00"}}},
        EffectCase{"play_click_sound",
                   "play_click_sound",
                   {{"tick", "0.00", "1.00"}},
                   {{"tick", "0.00", "1.00"}}},
        EffectCase{"play_btn_pressed", "play_btn_pressed", {{"tick", "0.00", "0.30"}}, {}},
        EffectCase{"play_air_strike_sound", "play_air_strike_sound", {{"jet", "0.00", "1.00"}}, {}},
        EffectCase{
            "play_request_air_strike", "play_request_air_strike", {{"beep", "0.00", "1.00"}}, {}},
        EffectCase{"play_open_fire_sound", "play_open_fire_sound", {{"fire", "0.00", "1.00"}}, {}},
        EffectCase{"play_mission_accomplish_sound",
                   "play_mission_accomplish_sound",
                   {{"win", "0.00", "1.00"}},
                   {}},
        EffectCase{
            "play_under_heavy_fire", "play_under_heavy_fire", {{"heavy", "0.00", "1.00"}}, {}},
        EffectCase{"play_player_killed_sound",
                   "play_player_killed_sound",
                   {{"dead", "0.00", "1.00"}},
                   {}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

class MusicTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    clip("calm", 10);
    clip("combat", 10);
    music_ = &w.spawn(R"({"name":"music","tag":"ingame_music","components":[
      {"type":"AudioSource","clip":"calm","loop":true,"play_on_awake":false},
      {"type":"ingame_music","clip1":"calm","clip2":"combat"}]})");
    // The source has `play_on_awake` off, so this frame is what lets the calm music begin before a
    // test sends its first switch. It also puts the clock at 0.05 s.
    w.step(1, 0.05f);
  }
  AudioSource& source() { return *music_->get_component<AudioSource>(); }
  GameObject* music_ = nullptr;
};

TEST_F(MusicTest, CalmFromTheStartCombatOnTheSwitchAndBackFromTheBeginning) {
  run(1);
  w->send(*music_, "change_music"_n, Value(int32_t{2}));
  run(1);
  w->send(*music_, "change_music"_n, Value(int32_t{2}));  // restarts the combat music
  run(2);
  // Only the second switch counts: 2 s have run since it, where an unrestarted clip would stand at
  // 3 s. The tolerance of 0.06 allows for one 0.05 s frame.
  EXPECT_NEAR(source().time(), 2, 0.06);
  w->send(*music_, "change_music"_n, Value(int32_t{1}));
  EXPECT_EQ(clips_heard("music"), (std::vector<std::string>{"calm", "combat", "combat", "calm"}));
  EXPECT_TRUE(source().is_playing());
  // No frame has run since the switch back, so the position must be exactly the start of the clip.
  EXPECT_NEAR(source().time(), 0, 1e-6);
  EXPECT_TRUE(source().loop);
}

TEST_F(MusicTest, FollowsTheMusicVolumeAtOnce) {
  process_state().music_volume = 0.2f;
  w.step(1, 0.05f);
  EXPECT_FLOAT_EQ(source().volume, 0.2f);
  w->send(*music_, "change_music"_n, Value(int32_t{2}));
  // The clip started by the switch must take the lowered volume too, not only the one that was
  // already playing.
  EXPECT_EQ(heard("music").back().volume, "0.20");
}

class ChatterTest : public AudioFixture {
 protected:
  // Without a spawner, `spawner_` and `soldier_` stay null, so `spawner()` may be called only
  // after `build(true)`.
  void build(bool with_spawner) {
    for (const char* c : {"c1", "c2"}) clip(c, 8);  // longer than the pause: the pause rules
    if (with_spawner) {
      // Three waves; the first waits while a soldier is on the field.
      spawner_ = &w.spawn(R"({"name":"spawner","tag":"enemy_spawner","active":false,
        "components":[{"type":"enemy_spawner","number_of_waves":[3,3]}]})");
      soldier_ = &w.spawn(R"({"name":"soldier","tag":"enemy_soldier"})");
    }
    w.spawn(R"({"name":"radio","components":[{"type":"AudioSource","play_on_awake":false},
      {"type":"Sounds_Manager_NEW","BG_VoiceOvers":["c1","c2"]}]})");
    w.step(1, 0.05f);
  }
  WaveSpawner* spawner() { return spawner_->get_component<WaveSpawner>(); }
  GameObject* spawner_ = nullptr;
  GameObject* soldier_ = nullptr;
};

TEST_F(ChatterTest, EveryFiveSecondsWhileWavesComeThenNeverAgain) {
  build(true);
  run(3);  // behind the start panel: voice-overs not yet allowed
  EXPECT_TRUE(heard("radio").empty());
  process_state().voice_overs_enabled = true;
  spawner_->set_active(true);  // play starts: the spawner reads its waves
  run(11);
  ASSERT_EQ(spawner()->max_waves(), 3);
  ASSERT_EQ(spawner()->current_wave(), 0);
  auto h = heard("radio");
  ASSERT_EQ(h.size(), 3u);
  // The set-up frame and 3 s put the clock at 3.05, so the first chatter falls in the next frame,
  // 3.10. Each pause then takes 5 s and one frame: 8.15, 13.20, 18.25. The 11 s run ends at 14.05
  // with three plays, and the 5 s after it add the fourth.
  EXPECT_EQ(h[0].at, "3.10");
  EXPECT_EQ(h[1].at, "8.15");
  EXPECT_EQ(h[0].volume, "0.50");
  process_state().sound_volume = 0;  // chatter does not consult the sound switch
  run(5);
  EXPECT_EQ(heard("radio").size(), 4u);
  w->destroy(*soldier_);  // the field is clear: the waves come out, with no soldiers to place
  // The cap of 200 frames, or 10 s, makes a spawner that never finishes fail the next assertion
  // instead of hanging the test.
  for (int i = 0; i < 200 && spawner()->current_wave() < 3; ++i) w.step(1, 0.05f);
  ASSERT_EQ(spawner()->current_wave(), 3);  // the last wave is out
  // Twenty seconds span several pauses, so chatter that had merely been delayed would show up here
  // as a fifth play.
  run(20);
  EXPECT_EQ(heard("radio").size(), 4u);
}

TEST_F(ChatterTest, WithoutASpawnerLogsOnceAndStaysQuiet) {
  build(false);
  process_state().voice_overs_enabled = true;
  // Twelve seconds cover more than two pauses, so a count of one shows that the message is not
  // repeated at each of them.
  run(12);
  EXPECT_TRUE(heard("radio").empty());
  EXPECT_EQ(w.log().count("Sounds_Manager_NEW: no enemy_spawner on an object tagged "
                          "enemy_spawner; no chatter"),
            1u);
}

}  // namespace
}  // namespace corvane::game::testing
