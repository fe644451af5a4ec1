#pragma once
// The wave spawner: a wave of soldiers whenever the field is clear of live ones, a helicopter
// and a humvee after each wave until the level's quotas are out, and this mission's rockets.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"
#include "game/core/game_state.h"
#include "game/core/vehicle_quotas.h"
#include "game/mission/mission_hud.h"

namespace corvane::game {

class LevelLayout;

class WaveSpawner : public Component, public VehicleQuotas {
  CORVANE_COMPONENT_AS(WaveSpawner, "enemy_spawner")
 public:
  static void describe(ComponentDescriber<WaveSpawner>& d);

  std::vector<int32_t> number_of_waves;
  AssetRef<Template> enemy_soldier_prefab;
  int32_t min_enemies = 0;
  Ref<LevelLayout> start_positions_script;
  int32_t counter = 0;
  bool can_gen_enemies = false;
  int32_t number_to_generate = 0;
  int32_t start_rand = 0;
  int32_t max_start_pos = 0;
  bool waves_completed = false;
  int32_t current_wave = 0;
  int32_t max_waves = 0;
  int32_t level_no = 0;
  AssetRef<Template> humvee_prefab;
  std::vector<int32_t> number_of_humvees;
  Ref<Component> start_pos_script;  // the class_of_trans of "humvee_spawn_pos"
  int32_t max_humvee_start_pos = 0;
  int32_t humvee_rand_pos = 0;
  int32_t humvee_generated = 0;
  std::vector<int32_t> number_of_helis;
  Ref<Component> heli_start_pos;  // the class_of_trans of "heli_spawn_pos"
  int32_t max_heli_start_pos = 0;
  int32_t ran_heli_start_pos = 0;
  int32_t heli_generated = 0;
  AssetRef<Template> heli_prefab;
  std::vector<int32_t> max_number_of_waves;
  int32_t max_of_wave = 0;
  Ref<MissionHud> gui_script;

  void make_heli();
  void make_humvee();
  void invoke_humvees();
  void invoke_heli();

  // The vehicles a level needs destroyed; levels beyond the lists need none.
  int32_t humvee_quota(int32_t level) const override { return entry(number_of_humvees, level); }
  int32_t heli_quota(int32_t level) const override { return entry(number_of_helis, level); }

  // A per-level entry; a missing one reads as 0.
  static int32_t entry(const std::vector<int32_t>& list, int32_t level);

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void close_wave();
  void release_soldier();
  void log_once(bool& flag, const char* text);

  std::vector<TransformRef> humvee_positions_;
  std::vector<TransformRef> heli_positions_;
  bool no_env_logged_ = false;
  bool no_enemy_pos_logged_ = false;
  bool no_humvee_pos_logged_ = false;
  bool no_heli_pos_logged_ = false;
};

}  // namespace corvane::game
