/*
 * Takes a clip from activation to hiding: awake looks up the Animation, then on_enable fades to
 * the clip and starts a routine timed by its length.
 */
#include "game/misc/play_on_enable.h"

#include "engine/animation/animation.h"
#include "engine/runtime/game_object.h"

namespace corvane::game {

void PlayOnEnable::describe(ComponentDescriber<PlayOnEnable>& d) {
  d.field<&PlayOnEnable::anim_name>("anim_name");
}
CORVANE_REGISTER_COMPONENT(PlayOnEnable);

void PlayOnEnable::awake() {
  clips_ = Ref<Animation>(game_object().get_component<Animation>());
}

void PlayOnEnable::on_enable() {
  Animation* clips = clips_.get();
  if (!clips) return;
  clips->cross_fade(anim_name);
  start_routine(hide_after(Ref<PlayOnEnable>(this), clips->length(anim_name)));
}

// Holds a handle across the wait, since the component may be destroyed before it ends.
Routine PlayOnEnable::hide_after(Ref<PlayOnEnable> self, float seconds) {
  co_await wait_seconds(seconds);
  if (self) self->game_object().set_active(false);
}

}  // namespace corvane::game
