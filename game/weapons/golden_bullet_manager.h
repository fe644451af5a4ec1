#pragma once
// Decides when a hit becomes a golden bullet: exactly one live soldier is on the field, of any
// kind (soldier A, soldier B, paratroopers; birds share the tag but do not count). One per
// process, kept across scene loads.
#include <string>
#include <vector>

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

  // Exactly one soldier with the enemy tag is alive.
  bool should_golden_bullet();
  void set_enemy_tag(std::string_view tag);
  void set_bullet_damage_capacity(float value) { bullet_damage_capacity = value; }

 protected:
  void awake() override { tag_ = Name(enemy_tag); }

 private:
  Name tag_{"enemy_soldier"};
  std::vector<GameObject*> tagged_;  // reused by each question
};

// Objects with this tag that are soldiers (spawned enemies), living ones keeping the tag.
int count_soldiers(const World& world, Name tag, std::vector<GameObject*>& scratch);
bool is_soldier(const GameObject& object);

}  // namespace corvane::game
