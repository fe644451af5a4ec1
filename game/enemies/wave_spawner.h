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
class PositionList;

class WaveSpawner : public Component, public VehicleQuotas {
  CORVANE_COMPONENT_AS(WaveSpawner, "enemy_spawner")
 public:
  static void describe(ComponentDescriber<WaveSpawner>& d);

  // Authored: content fields, in registration order.
  std::vector<int32_t> number_of_waves;
  AssetRef<Template> enemy_soldier_prefab;
  int32_t min_enemies = 0;
  Ref<LevelLayout> start_positions_script;  // the layout of the object tagged "env" at start
  AssetRef<Template> humvee_prefab;
  std::vector<int32_t> number_of_humvees;
  std::vector<int32_t> number_of_helis;
  AssetRef<Template> heli_prefab;
  std::vector<int32_t> max_number_of_waves;

  // The start positions of one kind of vehicle and where the next one starts.
  struct VehicleLine {
    Ref<PositionList> holder;  // the class_of_trans of the vehicle's spawn tag
    std::vector<TransformRef> positions;
    int32_t max_start_pos = 0;
    int32_t next_pos = 0;
    int32_t generated = 0;
    bool missing_logged = false;
  };

  void make_heli();
  void make_humvee();
  void invoke_humvees();
  void invoke_heli();
  // The vehicles a level needs destroyed; levels beyond the lists need none.
  int32_t humvee_quota(int32_t level) const override { return entry(number_of_humvees, level); }
  int32_t heli_quota(int32_t level) const override { return entry(number_of_helis, level); }
  // A per-level entry; a missing one reads as 0.
  static int32_t entry(const std::vector<int32_t>& list, int32_t level);

  int32_t counter() const { return counter_; }
  bool can_gen_enemies() const { return can_gen_enemies_; }
  int32_t number_to_generate() const { return number_to_generate_; }
  int32_t max_start_pos() const { return max_start_pos_; }
  int32_t current_wave() const { return current_wave_; }
  int32_t max_waves() const { return max_waves_; }
  int32_t level_no() const { return level_no_; }
  int32_t max_of_wave() const { return max_of_wave_; }
  const MissionHud* gui_script() const { return gui_script_.get(); }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void close_wave();
  void release_soldier();
  // One vehicle at the line's next start position, told its index by `id_message`.
  void spawn_vehicle(const AssetRef<Template>& prefab, VehicleLine& line, Name id_message,
                     const char* missing);
  void log_once(bool& flag, const char* text);

  int32_t counter_ = 0;
  bool can_gen_enemies_ = false;
  int32_t number_to_generate_ = 0;
  int32_t start_rand_ = 0;
  int32_t max_start_pos_ = 0;
  bool waves_completed_ = false;
  int32_t current_wave_ = 0;
  int32_t max_waves_ = 0;
  int32_t level_no_ = 0;
  VehicleLine humvees_;
  VehicleLine helis_;
  int32_t max_of_wave_ = 0;
  Ref<MissionHud> gui_script_;
  bool no_env_logged_ = false;
  bool no_enemy_pos_logged_ = false;
};

}  // namespace corvane::game
