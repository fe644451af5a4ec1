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

  // The weapon number lives in the store; a fresh install reads (and stores) weapon 1.
  int32_t weapon_no();
  void set_weapon_no(int32_t weapon_number);

  // Takes the weapon's stored upgrade levels along into the mission.
  void carry_levels_of(int32_t weapon);
  // A stat bar on show carries its level as the clip size.
  void carry_clip_size_level(int32_t level) { clip_size_level_ = level; }

  int32_t clip_size_level() const { return clip_size_level_; }
  int32_t damage_level() const { return damage_level_; }
  int32_t zoom_level() const { return zoom_level_; }

 private:
  int32_t clip_size_level_ = 1;
  int32_t damage_level_ = 1;
  int32_t zoom_level_ = 1;
};

}  // namespace corvane::game
