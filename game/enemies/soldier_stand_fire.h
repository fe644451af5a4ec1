#pragma once
// Makes a movement A soldier shoot while it holds its firing stand: the stand's clip calls
// fire_shot on the soldier, and this passes it to the soldier's weapon.
#include "engine/runtime/registry.h"

namespace corvane::game {

class SoldierHealth;
class EnemyGun;

class SoldierStandFire : public Component {
  CORVANE_COMPONENT_AS(SoldierStandFire, "enemy_stand_fire")
 public:
  static void describe(ComponentDescriber<SoldierStandFire>& d);

  // Authored: content fields, in registration order.
  Ref<EnemyGun> weapon;

  // A shot of the weapon, at its own rate; none from the dead or outside play.
  void fire_shot();

 protected:
  void awake() override;

 private:
  Ref<SoldierHealth> damage_;
  TransformRef player_;
};

}  // namespace corvane::game
