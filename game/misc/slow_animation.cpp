/*
 * Sets one named clip's playback speed once, in start; an object without an Animation is left
 * alone.
 */
#include "game/misc/slow_animation.h"

#include "engine/animation/animation.h"
#include "engine/runtime/game_object.h"

namespace corvane::game {

// The clip name is authored, while the speed is a constant.
void SlowAnimation::describe(ComponentDescriber<SlowAnimation>& d) {
  d.field<&SlowAnimation::animation_name>("animation_name");
}
CORVANE_REGISTER_COMPONENT(SlowAnimation);

void SlowAnimation::start() {
  if (auto* clips = game_object().get_component<Animation>())
    clips->set_speed(animation_name, kSpeed);
}

}  // namespace corvane::game
