#pragma once
// On a clip-animated object: each activation cross-fades to `anim_name`, and once the clip has
// played through the object deactivates itself (a one-off effect that can be shown again).
#include <string>

#include "engine/animation/animation.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class PlayOnEnable : public Component {
  CORVANE_COMPONENT_AS(PlayOnEnable, "on_enable_anim")
 public:
  static void describe(ComponentDescriber<PlayOnEnable>& d);

  // Authored: content fields, in registration order.
  std::string anim_name = "fired_anim_1";

 protected:
  void awake() override;
  void on_enable() override;

 private:
  static Routine hide_after(Ref<PlayOnEnable> self, float seconds);
  Ref<Animation> clips_;
};

}  // namespace corvane::game
