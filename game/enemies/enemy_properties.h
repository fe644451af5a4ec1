#pragma once
// Keeps the spawn id a soldier or vehicle was given.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/spawned_enemy.h"

namespace corvane::game {

class EnemyProperties : public Component, public SpawnedEnemy {
  CORVANE_COMPONENT_AS(EnemyProperties, "enemy_properties")
 public:
  static void describe(ComponentDescriber<EnemyProperties>& d);

  void my_spawn_id(int32_t id) { my_id_ = id; }

  int32_t my_id() const override { return my_id_; }

 private:
  int32_t my_id_ = 0;
};

}  // namespace corvane::game
