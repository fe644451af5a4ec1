/*
 * Plays one configured clip at scale 1 on the object's own audio source, doing nothing when either
 * is absent.
 */
#include "game/audio/click_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"

namespace corvane::game {

void ClickSound::describe(ComponentDescriber<ClickSound>& d) {
  d.field<&ClickSound::click_sound>("click_sound");
  // Both messages run the same method, so either name clicks.
  d.op<&ClickSound::play_click_sound>("play_click_sound")
      .op<&ClickSound::play_click_sound>("Click");
}
CORVANE_REGISTER_COMPONENT(ClickSound);

void ClickSound::play_click_sound() {
  if (!click_sound) return;
  if (auto* source = game_object().get_component<AudioSource>())
    source->play_one_shot(click_sound, 1);
}

}  // namespace corvane::game
