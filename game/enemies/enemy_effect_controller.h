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

  // Authored.
  Ref<GameObject> fade_in_object;

  // Runtime.
  Ref<GameObject> player_obj;
  Ref<TouchLook> touch_script;
  Ref<Component> fade_inout_script;
  Ref<Animation> enemy_anim;

  void start_the_effect(Ref<Animation> creature);

 protected:
  void awake() override;

 private:
  const FadeProgress* fader();
  Routine wait_for_fade(Ref<Animation> creature);
};

}  // namespace corvane::game
