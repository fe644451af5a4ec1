#pragma once
// An explosive barrel: a shot shows its blast, and a frame later it kills the soldiers close to
// it, hurts those a little further off, alerts every soldier, pushes the bodies around it, cues
// the announcer and the music, and is gone.
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/runtime/routine.h"
#include "engine/scenes/template.h"

namespace corvane {
class Collider;
}

namespace corvane::game {

class ExplosiveBarrel : public Component {
  CORVANE_COMPONENT_AS(ExplosiveBarrel, "on_barrel_explode")
 public:
  static void describe(ComponentDescriber<ExplosiveBarrel>& d);

  static constexpr float kOuterDamage = 50;
  static constexpr float kPushForce = 600;

  // Authored: content fields, in registration order.
  AssetRef<Template> destroy_prefab;
  float max_explode_distance = 15;  // nearer than this: hurt
  float min_explode_distance = 6;   // nearer than this: killed

  void explode_barrel();

 private:
  Routine check_and_strike();
  void push_bodies(const Vec3& at);

  bool exploding_ = false;
  std::vector<GameObject*> soldiers_;
  std::vector<Collider*> overlaps_;
};

}  // namespace corvane::game
