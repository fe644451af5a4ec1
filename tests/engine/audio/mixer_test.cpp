// The SDL_mixer back end on SDL's dummy audio driver: voices take channels and give them back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/runtime/game_object.h"
#include "support/test_world.h"

namespace corvane {
namespace {

TEST(Mixer, DummyDriverPlaysAndFreesChannels) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioSystem::use_mixer();
  testing::TestWorld tw;
  AudioSystem& audio = tw->system<AudioSystem>();
  AudioSystem::use_headless();
  ASSERT_EQ(audio.backend(), AudioBackend::Mixer) << "the dummy driver should open";

  GameObject& o = tw->create_object("speaker");
  auto* s = o.add_component<AudioSource>();
  s->clip = AssetRef<AudioClip>(AudioClip::silence("a", 0.3f));
  s->play();
  s->play_one_shot(AssetRef<AudioClip>(AudioClip::silence("b", 0.6f)), 0.5f);
  s->pitch = 2.0f;
  tw.step();
  EXPECT_EQ(audio.busy_channels(), 2);
  tw.run_for(0.35f);  // at pitch 2 both end by 0.3 s
  EXPECT_FALSE(s->is_playing());
  EXPECT_EQ(audio.busy_channels(), 0);

  s->loop = true;
  s->play();
  tw.step();
  EXPECT_EQ(audio.busy_channels(), 1);
  tw->destroy(o);
  tw.step();
  EXPECT_EQ(audio.busy_channels(), 0);
}

}  // namespace
}  // namespace corvane
