/*
 * Counts the objects that carry the enemy tag and holds the settings that the gun, the bullet and
 * its sounds read through the single instance.
 */
#include "game/weapons/golden_bullet_manager.h"

#include "engine/runtime/world.h"

namespace corvane::game {

void GoldenBulletManager::describe(ComponentDescriber<GoldenBulletManager>& d) {
  d.field<&GoldenBulletManager::bullet_damage_capacity>("bullet_damage_capacity")
      .field<&GoldenBulletManager::is_sound_on>("is_sound_on")
      .field<&GoldenBulletManager::enemy_tag>("enemy_tag");
  d.op<&GoldenBulletManager::should_golden_bullet>("should_golden_bullet")
      .op<&GoldenBulletManager::set_enemy_tag>("set_enemy_tag")
      .op<&GoldenBulletManager::set_bullet_damage_capacity>("set_bullet_damage_capacity");
}

// Zero tagged objects give false, and so do two or more.
bool GoldenBulletManager::should_golden_bullet() {
  return world().count_with_tag(tag_) == 1;
}

void GoldenBulletManager::set_enemy_tag(std::string_view tag) {
  if (tag.empty()) return;
  enemy_tag = std::string(tag);
  // Counting uses tag_, not the string, so the two must change together.
  tag_ = Name(enemy_tag);
}

CORVANE_REGISTER_COMPONENT(GoldenBulletManager);

}  // namespace corvane::game
