#pragma once
// Makes a movement A soldier shoot while it holds its firing stand: the stand's clip calls
// fire_shot on the soldier, and this passes it to the soldier's weapon.
#include "engine/runtime/registry.h"

namespace corvane::game {

class enemy_damage;
class enemy_weapon_controller;

class enemy_stand_fire : public Component {
  CORVANE_COMPONENT(enemy_stand_fire)
 public:
  static void describe(ComponentDescriber<enemy_stand_fire>& d);

  Ref<enemy_weapon_controller> weapon;

  // A shot of the weapon, at its own rate; none from the dead or outside play.
  void fire_shot();

 protected:
  void awake() override;

 private:
  Ref<enemy_damage> damage_;
};

}  // namespace corvane::game
