#pragma once
// Decides when a hit becomes a golden bullet: exactly one live soldier is on the field. One per
// process, kept across scene loads.
#include <string>

#include "engine/runtime/registry.h"
#include "game/core/singleton.h"

namespace corvane::game {

class GoldenBulletManager : public Singleton<GoldenBulletManager> {
  CORVANE_COMPONENT_AS(GoldenBulletManager, "bullet_manager")
 public:
  static void describe(ComponentDescriber<GoldenBulletManager>& d);

  // Authored: content fields, in registration order.
  float bullet_damage_capacity = 100;
  bool is_sound_on = true;
  std::string enemy_tag = "enemy_soldier";

  // At least one object with the enemy tag exists, and exactly one.
  bool should_golden_bullet();
  void set_enemy_tag(std::string_view tag);
  void set_bullet_damage_capacity(float value) { bullet_damage_capacity = value; }

 protected:
  void awake() override { tag_ = Name(enemy_tag); }

 private:
  Name tag_{"enemy_soldier"};
};

}  // namespace corvane::game
