// The announcer: direct and queued cues, the one-place queue, the sound switch, the verdict.
#include "game/audio/announcer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "engine/runtime/game_object.h"

namespace corvane::game::testing {
namespace {

class AnnouncerTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    clip("open3", 3);  // the opening order lasts 3 s
    clip("wave", 3);
    clip("head", 1);
    clip("golden", 1);
    clip("down", 1);
    clip("won", 2);
    clip("lost", 2);
    clip("men2", 1);
    clip("job", 1);
    clip("fire", 1);
    clip("miss", 1);
    clip("miss_b", 1);
    announcer_ = &w.spawn(R"({"name":"announcer","components":[
      {"type":"AudioSource","play_on_awake":false},
      {"type":"interactive_sound_player","kill_them_all":["open3"],"wave_sounds":["wave"],
       "head_shot":"head","golden_bullet":["golden"],"you_are_spotted":["down"],
       "mission_accom":["won"],"generic_mission_fail":["lost"],"mans_left":[null,null,"men2"],
       "you_not_forjob":"job","under_heavy_fire":"fire","open_fire":"fire",
       "dont_waste_bullet":["miss","miss_b"],"barrel_blast":"fire"}]})");
    w.step(1, 0.05f);  // start: generic volume from the sound volume
  }
  void cue(const char* name) { w->send(*announcer_, Name(name)); }
  Announcer& announcer() { return *announcer_->get_component<Announcer>(); }

  GameObject* announcer_ = nullptr;
};

TEST_F(AnnouncerTest, TagsItselfSoSendersFindIt) {
  EXPECT_EQ(announcer_->tag(), Name("interactive_sound"));
}

// Scripts of cues at times, and the lines heard with their start times.
struct QueueCase {
  const char* name;
  std::vector<std::pair<float, const char*>> cues;  // (seconds from now, cue)
  float run_after;
  std::vector<std::pair<std::string, std::string>> expected = {};  // (clip, logged start)
};

class AnnouncerQueue : public AnnouncerTest, public ::testing::WithParamInterface<QueueCase> {
 protected:
  // Sends the case's cues at their times, then runs on for its `run_after`.
  const QueueCase& play_cues() {
    const QueueCase& c = GetParam();
    float now = 0;
    for (const auto& [at, name] : c.cues) {
      run(at - now);
      now = at;
      cue(name);
    }
    run(c.run_after);
    return c;
  }
};

TEST_P(AnnouncerQueue, PlaysWaitsOrOverlapsAsTheQueueRuleSays) {
  const QueueCase& c = play_cues();
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& h : heard("announcer")) got.emplace_back(h.clip, h.at);
  EXPECT_EQ(got, c.expected);
}

// The world has run one 0.05 s frame before the first cue.
INSTANTIATE_TEST_SUITE_P(
    Cues, AnnouncerQueue,
    ::testing::Values(
        // The second wave call waits one full length (3 s) of the first.
        QueueCase{"two_waves_half_a_second_apart",
                  {{0, "play_wave_sound"}, {0.5f, "play_wave_sound"}},
                  4,
                  {{"wave", "0.05"}, {"wave", "3.55"}}},
        // While one waits, the next queued cue plays at once over the others.
        QueueCase{"three_queued_in_a_row",
                  {{0, "play_wave_sound"}, {0.5f, "play_head_shot"}, {1, "play_head_shot"}},
                  4,
                  {{"wave", "0.05"}, {"head", "1.05"}, {"head", "3.55"}}},
        // The headshot after the opening order waits for the whole opening clip.
        QueueCase{"headshot_after_the_opening_order",
                  {{0, "play_kill_them_all"}, {0.2f, "play_head_shot"}},
                  4,
                  {{"open3", "0.05"}, {"head", "3.25"}}},
        // Direct cues neither wait nor hold the queue up.
        QueueCase{"direct_cues_play_over_a_line",
                  {{0, "play_kill_them_all"},
                   {0.5f, "play_you_spotted"},
                   {1, "play_mission_accomplished"}},
                  1,
                  {{"open3", "0.05"}, {"down", "0.55"}, {"won", "1.05"}}},
        // The golden-bullet call only speaks into silence.
        QueueCase{"golden_shot_only_when_silent",
                  {{0, "play_wave_sound"}, {1, "play_golden_shot"}, {3.5f, "play_golden_shot"}},
                  1,
                  {{"wave", "0.05"}, {"golden", "3.55"}}},
        QueueCase{"verdict_on_a_loss", {{0, "play_generic_mission_fail"}}, 1, {{"lost", "0.05"}}},
        // The under-heavy-fire cue queues one line and speaks another at once.
        QueueCase{"under_heavy_fire_both_ways",
                  {{0, "play_kill_them_all"}, {0.5f, "play_under_heavyfire"}},
                  3,
                  {{"open3", "0.05"}, {"fire", "0.55"}, {"job", "3.55"}}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// When each line heard stops sounding: its end, or the end of the fade that cut it.
struct Line {
  std::string clip;
  double from, to;
};

class AnnouncerOneLine : public AnnouncerQueue {
 protected:
  std::vector<Line> lines() {
    const std::map<std::string, double> length = {
        {"open3", 3}, {"wave", 3}, {"head", 1}, {"golden", 1}, {"down", 1}, {"won", 2},
        {"lost", 2},  {"men2", 1}, {"job", 1},  {"fire", 1},   {"miss", 1}, {"miss_b", 1}};
    std::vector<Line> out;
    for (const auto& line : w.log().lines()) {
      const bool play = line.rfind("[audio] play ", 0) == 0;
      const bool fade = line.rfind("[audio] fade ", 0) == 0;
      if ((!play && !fade) || line.find(" on announcer") == std::string::npos) continue;
      const size_t at = line.find(" at ");
      const std::string clip = line.substr(13, at - 13);
      const double t = std::stod(line.substr(at + 4));
      if (play) {
        out.push_back({clip, t, t + length.at(clip)});
        continue;
      }
      for (auto& l : out)
        if (l.clip == clip && l.from <= t && t < l.to) l.to = t + 0.08;
    }
    return out;
  }
};

TEST_P(AnnouncerOneLine, NoTwoLinesSoundAtOnceBeyondTheCutFade) {
  play_cues();
  const auto heard_lines = lines();
  ASSERT_FALSE(heard_lines.empty());
  for (size_t i = 1; i < heard_lines.size(); ++i) {
    const Line& before = heard_lines[i - 1];
    const Line& after = heard_lines[i];
    EXPECT_LE(before.to, after.from + 0.08 + 1e-6)
        << before.clip << " still speaks when " << after.clip << " starts at " << after.from;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cues, AnnouncerOneLine,
    ::testing::Values(
        QueueCase{
            "direct_over_the_opening",
            {{0, "play_kill_them_all"}, {0.5f, "play_you_spotted"}, {0.7f, "barrel_shot_sound"}},
            3},
        QueueCase{"queued_while_one_waits",
                  {{0, "play_wave_sound"}, {0.5f, "play_head_shot"}, {1, "play_head_shot"}},
                  4},
        QueueCase{"a_waiting_line_after_a_direct_one",
                  {{0, "play_wave_sound"}, {0.5f, "play_head_shot"}, {2.8f, "play_you_spotted"}},
                  3},
        QueueCase{"both_ways_cues", {{0, "play_wave_sound"}, {0.2f, "play_under_heavyfire"}}, 4},
        QueueCase{"verdict_over_a_line",
                  {{0, "play_kill_them_all"}, {1, "play_mission_accomplished"}},
                  3}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(AnnouncerTest, ALineAlreadySpeakingIsNotRestarted) {
  // Direct cues; a queued one waits its turn instead (the queue cases above).
  for (const char* c : {"play_you_spotted", "play_dont_waste_bulet", "barrel_shot_sound"}) {
    cue(c);
    run(0.3f);
    cue(c);
    run(1.2f);
  }
  // Once per pair; the second rebuke may draw the other line of its list and still waits.
  const auto said = clips_heard("announcer");
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[0], "down");
  EXPECT_EQ(said[1].substr(0, 4), "miss");
  EXPECT_EQ(said[2], "fire");
}

TEST_F(AnnouncerTest, TheVerdictClearsTheQueueAndIsTheLastLine) {
  cue("play_wave_sound");
  cue("play_head_shot");
  ASSERT_TRUE(announcer().is_queued());
  run(1);
  cue("play_mission_accomplished");
  EXPECT_FALSE(announcer().is_queued());
  EXPECT_TRUE(announcer().verdict_given());
  run(0.5f);
  for (const char* c : {"play_you_spotted", "play_wave_sound", "play_head_shot",
                        "barrel_shot_sound", "play_kill_them_all"})
    cue(c);
  run(6);
  EXPECT_EQ(clips_heard("announcer"), (std::vector<std::string>{"wave", "won"}));
  // A flipped verdict still speaks, and is then the last line.
  cue("play_generic_mission_fail");
  EXPECT_EQ(clips_heard("announcer").back(), "lost");
}

TEST_F(AnnouncerTest, SilentAtSoundVolumeZeroAndNothingIsQueued) {
  cue("play_wave_sound");
  process_state().sound_volume = 0;
  for (const char* c : {"play_wave_sound", "play_head_shot", "play_kill_them_all",
                        "play_mission_accomplished", "play_golden_shot"})
    cue(c);
  EXPECT_FALSE(announcer().is_queued());
  run(5);
  EXPECT_EQ(clips_heard("announcer"), std::vector<std::string>{"wave"});
}

TEST_F(AnnouncerTest, AWaitingCueHoldsWhileTheGameIsPaused) {
  cue("play_wave_sound");
  cue("play_head_shot");
  w->time().set_time_scale(0);
  run(10);
  EXPECT_EQ(clips_heard("announcer"), std::vector<std::string>{"wave"});
  w->time().set_time_scale(1);
  run(3.1f);
  EXPECT_EQ(clips_heard("announcer"), (std::vector<std::string>{"wave", "head"}));
}

TEST_F(AnnouncerTest, MenLeftPlaysItsEntryAndLogsABadOne) {
  for (int32_t n : {2, 1, 3, -1}) w->send(*announcer_, "play_mans_left"_n, Value(n));
  EXPECT_EQ(clips_heard("announcer"), std::vector<std::string>{"men2"});
  EXPECT_EQ(w.log().count("check mans left array! there is a problem"), 3u);
}

TEST_F(AnnouncerTest, GenericVolumeIsTheSoundVolume) {
  process_state().sound_volume = 0.4f;
  GameObject& other = w.spawn(R"({"name":"quiet","components":[
      {"type":"AudioSource","play_on_awake":false},
      {"type":"interactive_sound_player","wave_sounds":["wave"],"barrel_blast":"head"}]})");
  w.step(1, 0.05f);
  w->send(other, "play_wave_sound"_n);
  w->send(other, "barrel_shot_sound"_n);
  auto h = heard("quiet");
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].volume, "0.40");  // generic
  EXPECT_EQ(h[1].volume, "1.00");  // the barrel cue plays at full scale
}

TEST_F(AnnouncerTest, EmptyListsPlayNothing) {
  GameObject& bare = w.spawn(R"({"name":"bare","components":[
      {"type":"AudioSource","play_on_awake":false},{"type":"interactive_sound_player"}]})");
  w.step(1, 0.05f);
  for (const char* c :
       {"play_kill_them_all", "play_wave_sound", "play_you_spotted", "play_dont_waste_bulet",
        "play_golden_shot", "play_mission_accomplished", "play_generic_mission_fail",
        "play_kill_em_all", "play_head_shot", "play_spotted_sound", "play_under_heavyfire"})
    w->send(bare, Name(c));
  run(1);
  EXPECT_TRUE(heard("bare").empty());
}

}  // namespace
}  // namespace corvane::game::testing
