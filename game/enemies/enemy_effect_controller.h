#pragma once
// The slow-motion strike of a bird: shows the screen fade, turns the player to the striking
// creature with the look control off, slows time to 0.2, and once the fade is complete tells
// the creature to strike and the player's weapon to hide.
#include "engine/runtime/registry.h"
#include "engine/runtime/routine.h"

namespace corvane {
class Animation;
}

namespace corvane::game {

class FadeProgress;
class TouchLook;

class EnemyEffectController : public Component {
  CORVANE_COMPONENT_AS(EnemyEffectController, "enemy_effect_controller")
 public:
  static void describe(ComponentDescriber<EnemyEffectController>& d);

  static constexpr float kSlowMotion = 0.2f;

  // Authored: content fields, in registration order.
  Ref<GameObject> fade_in_object;

  void start_the_effect(Ref<Animation> creature);

 protected:
  void awake() override;

 private:
  const FadeProgress* fader();
  Routine wait_for_fade(Ref<Animation> creature);

  Ref<GameObject> player_obj_;
  Ref<TouchLook> touch_script_;
  Ref<Component> fade_inout_script_;
  Ref<Animation> enemy_anim_;
};

}  // namespace corvane::game
