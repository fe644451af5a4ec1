// The sound card back end on SDL's dummy driver: the mix reaches the device's queue, stretch by
// stretch on the audio clock, and is the same mix a recording keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/soft_mixer.h"
#include "engine/audio/stream_device.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane {
namespace {

struct CardTest : ::testing::Test {
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem::use_mixer();
  }
  void TearDown() override {
    AudioSystem::use_headless();
    AudioSystem::record(false);
  }
};

uint64_t frames_between(double from, double to) {
  return static_cast<uint64_t>(std::llround(to * SoftMixer::kRate) -
                               std::llround(from * SoftMixer::kRate));
}

TEST_F(CardTest, VoicesSoundOnTheCardUntilTheyEnd) {
  testing::TestWorld tw;
  AudioSystem& audio = tw->system<AudioSystem>();
  ASSERT_EQ(audio.backend(), AudioBackend::Mixer) << "the dummy driver should open";

  GameObject& o = tw->create_object("speaker");
  auto* s = o.add_component<AudioSource>();
  s->clip = AssetRef<AudioClip>(AudioClip::silence("a", 0.3f));
  s->play();
  s->play_one_shot(AssetRef<AudioClip>(AudioClip::silence("b", 0.6f)), 0.5f);
  s->set_pitch(2.0f);
  tw.step();
  EXPECT_EQ(audio.sounding_voices(), 2);
  tw.run_for(0.35f);  // at pitch 2 both end by 0.3 s
  EXPECT_FALSE(s->is_playing());
  EXPECT_EQ(audio.sounding_voices(), 0);

  s->loop = true;
  s->play();
  tw.step();
  EXPECT_EQ(audio.sounding_voices(), 1);
  tw->destroy(o);
  tw.step();
  EXPECT_EQ(audio.sounding_voices(), 0);
}

TEST_F(CardTest, EveryStretchOfTheClockReachesTheQueueOrIsCountedDropped) {
  testing::TestWorld tw;
  AudioSystem& audio = tw->system<AudioSystem>();
  ASSERT_NE(audio.device(), nullptr);
  const double start = tw->time().unscaled_time();
  const uint64_t before = audio.device()->frames_queued() + audio.device()->frames_dropped();
  tw.run_for(1.0f);  // faster than the card plays: the ceiling drops what would lag
  const uint64_t after = audio.device()->frames_queued() + audio.device()->frames_dropped();
  EXPECT_EQ(after - before, frames_between(start, tw->time().unscaled_time()));
  EXPECT_GT(audio.device()->frames_dropped(), 0u);
  EXPECT_LE(audio.device()->frames_queued(),
            static_cast<uint64_t>(StreamDevice::kMaxQueuedSeconds * SoftMixer::kRate) + 1);
}

TEST_F(CardTest, TheCardAndTheRecordingShareOneMix) {
  AudioSystem::record(true);
  testing::TestWorld tw;
  AudioSystem& audio = tw->system<AudioSystem>();
  ASSERT_NE(audio.device(), nullptr);
  ASSERT_NE(audio.recording(), nullptr);
  GameObject& o = tw->create_object("speaker");
  auto* s = o.add_component<AudioSource>();
  s->clip = AssetRef<AudioClip>(AudioClip::silence("a", 0.2f));
  s->play();
  tw.run_for(0.1f);
  // One device per process while a world holds it: it opened with this world, at clock 0.
  const uint64_t card = audio.device()->frames_queued() + audio.device()->frames_dropped();
  EXPECT_EQ(card, audio.recording()->samples().size() / 2);
  EXPECT_EQ(card, frames_between(0, tw->time().unscaled_time()));
}

}  // namespace
}  // namespace corvane
