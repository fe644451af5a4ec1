// Headless audio: the source clocks, one-shots, loops, pitch and enable/disable rules.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane {
namespace {

// Plays silent clips on AudioSource components in a stepped TestWorld and checks what is_playing,
// time and is_sounding report as the clock moves. The fixture makes one speaker object per source
// and steps frames on the unscaled clock; a test starts sounds, advances, then reads the source or
// the log back. With silent clips the length is what counts, and the name "c" returns in the
// expected log lines. Time is measured from the call to advance, so the order of play, advance and
// check is part of each test.
AssetRef<AudioClip> clip_of(float seconds) {
  return AssetRef<AudioClip>(AudioClip::silence("c", seconds));
}

struct AudioFixture : ::testing::Test {
  testing::TestWorld tw;
  // The fields are set before add_component because adding the component enables it, and
  // play_on_awake and clip are needed at that moment. The object takes ownership; the returned
  // pointer is borrowed from it.
  AudioSource* make_source(AssetRef<AudioClip> clip = {}, bool play_on_awake = false) {
    GameObject& o = tw->create_object("speaker");
    auto s = std::make_unique<AudioSource>();
    s->clip = std::move(clip);
    s->play_on_awake = play_on_awake;
    return static_cast<AudioSource*>(o.add_component(std::move(s)));
  }
  // Steps whole frames until at least `seconds` of unscaled time have passed since now.
  void advance(double seconds) {
    // The target is fixed once, before the loop. Overshoot is at most about one 0.01 s frame,
    // which is why tests that read time back allow 0.011.
    double until = tw->time().unscaled_time() + seconds;
    while (tw->time().unscaled_time() < until - 1e-9) tw.step(1, 0.01f);
  }
};

// One row: a clip of `length` seconds at `pitch`, asked after `at` seconds of clock. Without a
// loop it lasts length / pitch, so 1.0 at pitch 0.5 lasts 2.0 s and is asked at 1.9 and 2.05. Rows
// that do not loop stay at least 0.05 s from the end, so frame rounding cannot flip the answer.
struct ClockCase {
  const char* name;
  float length;
  float pitch;
  bool loop;
  double at;
  bool playing;
};

class ClockTable : public AudioFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTable, IsPlayingFollowsLengthPitchAndLoop) {
  const ClockCase& c = GetParam();
  AudioSource* s = make_source(clip_of(c.length));
  s->pitch = c.pitch;
  s->loop = c.loop;
  s->play();
  EXPECT_TRUE(s->is_playing());
  advance(c.at);
  EXPECT_EQ(s->is_playing(), c.playing) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Audio, ClockTable,
    ::testing::Values(ClockCase{"before_end", 1.0f, 1.0f, false, 0.9, true},
                      ClockCase{"after_end", 1.0f, 1.0f, false, 1.05, false},
                      ClockCase{"double_pitch_ends_early", 1.0f, 2.0f, false, 0.55, false},
                      ClockCase{"double_pitch_before_half", 1.0f, 2.0f, false, 0.45, true},
                      ClockCase{"half_pitch_lasts_twice", 1.0f, 0.5f, false, 1.9, true},
                      ClockCase{"half_pitch_ends", 1.0f, 0.5f, false, 2.05, false},
                      ClockCase{"loop_keeps_playing", 0.5f, 1.0f, true, 5.0, true}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The clip runs to 1.0 s and the one-shot to 2.0 s. At 1.5 s the one-shot alone keeps is_playing
// true, and at 2.1 s nothing does.
TEST_F(AudioFixture, OneShotsKeepIsPlayingUntilTheLastEnds) {
  AudioSource* s = make_source(clip_of(1.0f));
  s->play();
  s->play_one_shot(clip_of(2.0f), 0.5f);
  advance(1.5);
  EXPECT_TRUE(s->is_playing());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);  // the clip itself is over
  advance(0.6);
  EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioFixture, AFadedOneShotEndsAfterItsFadeAndYieldsAtOnce) {
  auto line = clip_of(3.0f);
  auto next = clip_of(3.0f);
  AudioSource* s = make_source();
  s->play_one_shot(line);
  advance(0.5);
  EXPECT_TRUE(s->is_sounding(*line));
  // Must come before the next one-shot: the fade takes what sounds now, and `next` has to stay out
  // of it.
  s->fade_one_shots(0.1f);
  s->play_one_shot(next);
  EXPECT_FALSE(s->is_sounding(*line));  // fading: no longer the line that speaks
  EXPECT_TRUE(s->is_sounding(*next));
  EXPECT_FALSE(s->is_sounding(*clip_of(3.0f)));  // another clip of the same length is not it
  advance(0.2);
  // Clears `next`, which would run to 3.5 s and keep is_playing true past the last check.
  s->stop();
  s->play_one_shot(line);
  s->fade_one_shots(0.1f);
  EXPECT_TRUE(s->is_playing());  // the tail still sounds
  // 0.2 s is past the 0.1 s fade but far short of the 3 s clip, so it is the fade that ended the
  // sound.
  advance(0.2);
  EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioFixture, StopEndsClipAndOneShots) {
  AudioSource* s = make_source(clip_of(3.0f));
  s->play();
  s->play_one_shot(clip_of(3.0f));
  advance(0.5);
  s->stop();
  EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioFixture, TimeWrapsInALoopAndRunsWhileTheGameIsPaused) {
  AudioSource* s = make_source(clip_of(1.0f));
  s->loop = true;
  s->play();
  tw->time().set_time_scale(0);  // audio follows unscaled time
  advance(2.25);
  // 2.25 s in a 1 s loop is two full turns and 0.25 s.
  EXPECT_NEAR(s->time(), 0.25f, 0.011f);
}

TEST_F(AudioFixture, PitchChangeCountsFromTheMomentOfTheChange) {
  AudioSource* s = make_source(clip_of(2.0f));
  s->play();
  advance(1.0);
  s->set_pitch(2.0f);  // one second of clip left, now played in half a second
  // 0.45 s at pitch 2 reads 0.9 s, so 1.9 of 2.0 s are used. Had the new pitch counted from
  // play(), the first second would weigh double and the clip would already be over.
  advance(0.45);
  EXPECT_TRUE(s->is_playing());
  advance(0.1);
  EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioFixture, PauseHoldsTheClock) {
  AudioSource* s = make_source(clip_of(1.0f));
  s->play();
  advance(0.5);
  s->pause();
  EXPECT_FALSE(s->is_playing());
  // Longer than the half second left: a clock that ran on during the pause would leave nothing to
  // resume.
  advance(3.0);
  s->unpause();
  EXPECT_TRUE(s->is_playing());
  EXPECT_NEAR(s->time(), 0.5f, 0.011f);
}

TEST_F(AudioFixture, PlayOnAwakeStartsOnEnableAndDisableStops) {
  AudioSource* s = make_source(clip_of(5.0f), /*play_on_awake=*/true);
  EXPECT_TRUE(s->is_playing());
  s->set_enabled(false);
  EXPECT_FALSE(s->is_playing());
  AudioSource* quiet = make_source(clip_of(5.0f), /*play_on_awake=*/false);
  EXPECT_FALSE(quiet->is_playing());
}

TEST_F(AudioFixture, NullClipsPlayNothingAndOneShotLogs) {
  AudioSource* s = make_source();
  s->play();
  EXPECT_FALSE(s->is_playing());
  s->play_one_shot({});
  EXPECT_FALSE(s->is_playing());
  EXPECT_TRUE(tw.log().contains("[audio] play_one_shot on 'speaker' without a clip"));
}

TEST_F(AudioFixture, NewClipStopsTheOldOne) {
  AudioSource* s = make_source(clip_of(5.0f));
  s->play();
  // The new clip does not start by itself; play() has to be called again.
  s->set_clip(clip_of(1.0f));
  EXPECT_FALSE(s->is_playing());
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Every sound start is one log line, timed by the audio clock, with the gain it would play at.
TEST_F(AudioFixture, EachSoundStartIsOneLogLine) {
  AudioSource* s = make_source(clip_of(1));
  s->volume = 0.5f;
  // 25 frames of 0.01 s put the clock at 0.25, the time in each expected line.
  tw.step(25, 0.01f);
  s->play();
  s->play_one_shot(clip_of(0.2f), 0.3f);
  s->mute = true;
  // The logged gain is source volume times one-shot volume, 0.5 * 0.3 = 0.15 above. Mute brings it
  // to 0.00, but the start is still logged.
  s->play_one_shot(clip_of(0.2f), 1);
  EXPECT_TRUE(tw.log().contains("[audio] play c at 0.25 on speaker, volume 0.50"));
  EXPECT_TRUE(tw.log().contains("[audio] play c at 0.25 on speaker, volume 0.15"));
  EXPECT_TRUE(tw.log().contains("[audio] play c at 0.25 on speaker, volume 0.00"));
  s->clip = {};
  s->play();  // nothing to play: no line
  size_t lines = 0;
  // rfind from position 0 can match at the start of the line alone, which makes it a prefix test.
  for (const auto& l : tw.log().lines()) lines += l.rfind("[audio] play", 0) == 0;
  EXPECT_EQ(lines, 3u);
  // A sound in the world says where it comes from.
  s->mute = false;
  s->spatial = true;
  // Positions are logged with one decimal, so 1.25 shows as 1.2.
  s->transform().set_position(Vec3{1.25f, 0, -30});
  s->play_one_shot(clip_of(0.2f), 1);
  EXPECT_TRUE(
      tw.log().contains("[audio] play c at 0.25 on speaker, volume 0.50, from 1.2 0.0 -30.0"));
}

}  // namespace
}  // namespace corvane
