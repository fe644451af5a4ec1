#pragma once
// The weapon chosen in the menus and its upgrade levels, carried into the mission.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/singleton.h"

namespace corvane::game {

class WeaponLoadout : public Singleton<WeaponLoadout> {
  CORVANE_COMPONENT_AS(WeaponLoadout, "game_data")
 public:
  static void describe(ComponentDescriber<WeaponLoadout>& d);

  int32_t clip_size_level = 1;
  int32_t damage_level = 1;
  int32_t zoom_level = 1;

  // The weapon number lives in the store; a fresh install reads (and stores) weapon 1.
  int32_t weapon_no();
  void set_weapon_no(int32_t weapon_number);
};

}  // namespace corvane::game
