/*
 * Answers whether a single soldier is left by collecting the objects with the enemy tag and
 * counting those that carry a SpawnedEnemy component.
 */
#include "game/weapons/golden_bullet_manager.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/spawned_enemy.h"

namespace corvane::game {

void GoldenBulletManager::describe(ComponentDescriber<GoldenBulletManager>& d) {
  d.field<&GoldenBulletManager::bullet_damage_capacity>("bullet_damage_capacity")
      .field<&GoldenBulletManager::is_sound_on>("is_sound_on")
      .field<&GoldenBulletManager::enemy_tag>("enemy_tag");
  d.op<&GoldenBulletManager::should_golden_bullet>("should_golden_bullet")
      .op<&GoldenBulletManager::set_enemy_tag>("set_enemy_tag")
      .op<&GoldenBulletManager::set_bullet_damage_capacity>("set_bullet_damage_capacity");
}

bool GoldenBulletManager::should_golden_bullet() {
  return count_soldiers(world(), tag_, tagged_) == 1;
}

// The list is cleared first but keeps its storage for the next call. Two soldiers and three other
// objects under the tag give 2.
int count_soldiers(const World& world, Name tag, std::vector<GameObject*>& scratch) {
  scratch.clear();
  world.find_all_with_tag(tag, scratch);
  int soldiers = 0;
  for (const GameObject* o : scratch) soldiers += is_soldier(*o) ? 1 : 0;
  return soldiers;
}

bool is_soldier(const GameObject& object) {
  return object.get_component<SpawnedEnemy>() != nullptr;
}

// Updates the text and the Name together, because counting uses tag_ and not enemy_tag; an empty
// tag leaves both as they were.
void GoldenBulletManager::set_enemy_tag(std::string_view tag) {
  if (tag.empty()) return;
  enemy_tag = std::string(tag);
  tag_ = Name(enemy_tag);
}

CORVANE_REGISTER_COMPONENT(GoldenBulletManager);

}  // namespace corvane::game
