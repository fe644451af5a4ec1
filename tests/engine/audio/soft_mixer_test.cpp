// The software mix: the voice cap, the limiter, distance and pan, the duck under a voice, and
// the count of lines that talk over each other.
#include "engine/audio/soft_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane {
namespace {

// A clip holding one level throughout (easy to read back from the mix).
AssetRef<AudioClip> level_clip(const std::string& name, float level, float seconds) {
  WavData data;
  data.sample_rate = SoftMixer::kRate;
  data.channels = 1;
  data.samples.assign(static_cast<size_t>(seconds * SoftMixer::kRate),
                      static_cast<int16_t>(level * 32767));
  auto clip = std::make_shared<AudioClip>(std::move(data));
  clip->set_asset_name(name);
  return AssetRef<AudioClip>(clip);
}

struct SoftMixerTest : ::testing::Test {
  testing::TestWorld tw;
  SoftMixer mixer;
  std::vector<AudioSource*> sources;

  void SetUp() override {
    tw->create_object("ears").add_component(std::make_unique<AudioListener>());
  }
  AudioSource& source(const std::string& bus = "effects", Vec3 at = {}, bool spatial = false) {
    GameObject& o = tw->create_object("s" + std::to_string(sources.size()));
    o.transform().set_position(at);
    auto s = std::make_unique<AudioSource>();
    s->play_on_awake = false;
    s->bus = bus;
    s->spatial = spatial;
    sources.push_back(static_cast<AudioSource*>(o.add_component(std::move(s))));
    return *sources.back();
  }
  void run(double seconds) {
    const double until = tw->time().unscaled_time() + seconds;
    while (tw->time().unscaled_time() < until - 1e-9) {
      tw.step(1, 0.01f);
      mixer.mix_until(tw.world(), sources, tw->time().unscaled_time());
    }
  }
  // The mix at the end so far, as a fraction of full scale.
  float last(int channel) const {
    const auto& pcm = mixer.samples();
    return pcm[pcm.size() - 2 + static_cast<size_t>(channel)] / 32767.0f;
  }
};

TEST_F(SoftMixerTest, OnlyTheNewestVoicesOfAClipSound) {
  auto shot = level_clip("shot", 0.05f, 2);
  for (int i = 0; i < 10; ++i) {
    source().play_one_shot(shot);
    run(0.02);
  }
  run(0.1);
  EXPECT_NEAR(last(0), 0.05f * SoftMixer::kVoicesPerClip, 0.003f);
}

TEST_F(SoftMixerTest, TheLimiterKeepsTheMasterUnderTheCeiling) {
  for (int i = 0; i < 8; ++i)
    source().play_one_shot(level_clip("loud" + std::to_string(i), 0.9f, 1));
  run(0.5);
  const MixReport r = mixer.report();
  EXPECT_LE(r.peak_dbfs, SoftMixer::kCeilingDbfs);
  EXPECT_GT(r.peak_dbfs, SoftMixer::kCeilingDbfs - 0.5);
}

struct PlaceCase {
  const char* name;
  Vec3 at;
  float left, right;  // expected level of each channel for a 0.1 clip
};

class SoftMixerPlace : public SoftMixerTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SoftMixerPlace, DistanceAndSideSetTheChannels) {
  source("effects", GetParam().at, true).play_one_shot(level_clip("hum", 0.1f, 1));
  run(0.1);
  EXPECT_NEAR(last(0), GetParam().left, 0.004f);
  EXPECT_NEAR(last(1), GetParam().right, 0.004f);
}

// The listener sits at the origin facing +z, so +x is its right; full level within 8 units.
INSTANTIATE_TEST_SUITE_P(Places, SoftMixerPlace,
                         ::testing::Values(PlaceCase{"ahead", {0, 0, 5}, 0.1f, 0.1f},
                                           PlaceCase{"right", {5, 0, 0}, 0.0f, 0.1414f},
                                           PlaceCase{"left", {-5, 0, 0}, 0.1414f, 0.0f},
                                           PlaceCase{"far_ahead", {0, 0, 80}, 0.01f, 0.01f}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// A clip whose level grows with time read: the mix's level tells how far into it the mix read.
AssetRef<AudioClip> ramp_clip(const std::string& name, float seconds) {
  WavData data;
  data.sample_rate = SoftMixer::kRate;
  data.channels = 1;
  const size_t frames = static_cast<size_t>(seconds * SoftMixer::kRate);
  for (size_t i = 0; i < frames; ++i)
    data.samples.push_back(static_cast<int16_t>(30000.0 * static_cast<double>(i) / frames));
  auto clip = std::make_shared<AudioClip>(std::move(data));
  clip->set_asset_name(name);
  return AssetRef<AudioClip>(clip);
}

struct DopplerCase {
  const char* name;
  float speed;  // units per second toward the listener (negative: away)
  bool doppler;
  float read_seconds;  // how far into the clip the mix reads after 0.1 s
};

class SoftMixerDoppler : public SoftMixerTest, public ::testing::WithParamInterface<DopplerCase> {};

TEST_P(SoftMixerDoppler, ASourceComingCloserReadsFaster) {
  const DopplerCase& c = GetParam();
  // Within 8 units all the way, so distance leaves the level alone.
  AudioSource& jet = source("effects", {0, 0, c.speed >= 0 ? 7.0f : 2.0f}, true);
  jet.doppler = c.doppler;
  jet.play_one_shot(ramp_clip("jet", 1));
  for (int i = 0; i < 10; ++i) {
    jet.transform().set_position(jet.transform().position() - Vec3{0, 0, c.speed * 0.01f});
    run(0.01);
  }
  // The level is 30000/32767 at one second into the clip.
  EXPECT_NEAR(last(0) / (30000.0f / 32767), c.read_seconds, 0.004f);
}

// The first frame has no speed yet; after it, 343/(343 -+ v) for nine frames.
INSTANTIATE_TEST_SUITE_P(
    Speeds, SoftMixerDoppler,
    ::testing::Values(DopplerCase{"still", 0, true, 0.1f},
                      DopplerCase{"closing_without_doppler", 50, false, 0.1f},
                      DopplerCase{"closing", 50, true, 0.1f + 0.09f * 50 / 293},
                      DopplerCase{"leaving", -50, true, 0.1f - 0.09f * 50 / 393}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(SoftMixerTest, MusicDucksWhileAVoiceSpeaksAndComesBack) {
  AudioSource& music = source("music");
  music.clip = level_clip("bed", 0.1f, 1);
  music.loop = true;
  music.play();
  AudioSource& voice = source("voice");
  run(0.3);
  EXPECT_NEAR(last(0), 0.1f, 0.003f);
  voice.play_one_shot(level_clip("line", 0.0001f, 1));
  run(0.5);
  EXPECT_NEAR(last(0), 0.035f, 0.003f);
  run(1.0);
  EXPECT_NEAR(last(0), 0.1f, 0.003f);
}

TEST_F(SoftMixerTest, TheEffectsVolumeScalesEffectsOnly) {
  AudioListener::set_effects_volume(0.5f);
  source("effects").play_one_shot(level_clip("shot", 0.1f, 1));
  run(0.1);
  const float effects = last(0);
  source("music").play_one_shot(level_clip("bed", 0.1f, 1));
  run(0.1);
  AudioListener::set_effects_volume(1);
  EXPECT_NEAR(effects, 0.05f, 0.003f);
  EXPECT_NEAR(last(0), 0.05f + 0.1f, 0.004f);
}

TEST_F(SoftMixerTest, CountsLinesThatTalkOverEachOther) {
  AudioSource& announcer = source("voice");
  AudioSource& radio = source("radio");
  announcer.play_one_shot(level_clip("a", 0.1f, 1));
  radio.play_one_shot(level_clip("chatter", 0.1f, 1));  // another source: not an overlap
  run(0.3);
  announcer.play_one_shot(level_clip("b", 0.1f, 1));  // over "a"
  run(0.3);
  announcer.fade_one_shots(0.05f);
  announcer.play_one_shot(level_clip("c", 0.1f, 1));  // "a" and "b" fade out first
  run(1.5);
  const MixReport r = mixer.report();
  EXPECT_EQ(r.voice_lines, 3);
  EXPECT_EQ(r.announcer_overlaps, 1);
}

}  // namespace
}  // namespace corvane
