#include "game/mission/mission_manager.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/vehicle_quotas.h"

namespace corvane::game {

void MissionManager::describe(ComponentDescriber<MissionManager>& d) {
  d.op<&MissionManager::call_game_end>("call_game_end")
      .op<&MissionManager::player_dead>("player_dead")
      .op<&MissionManager::is_game_ended>("is_game_ended")
      .op<&MissionManager::send_msg_for_game_end>("send_msg_for_game_end");
}

void MissionManager::awake() {
  quotas_read_ = read_quotas(false);
}

bool MissionManager::read_quotas(bool last_try) {
  GameObject* spawner_object = world().find_with_tag(tags::enemy_spawner);
  const VehicleQuotas* spawner =
      spawner_object ? spawner_object->get_component<VehicleQuotas>() : nullptr;
  if (!spawner) {
    // Without a spawner the quotas stay 0: the field and the waves still decide.
    if (last_try) log("GameManager: no enemy_spawner found, vehicle quotas are 0");
    return false;
  }
  max_humvee_ = spawner->humvee_quota(process_state().level_no);
  max_heli_ = spawner->heli_quota(process_state().level_no);
  return true;
}

void MissionManager::start() {
  // A spawner later in the scene file is not up yet while the HUD is being created.
  if (!quotas_read_) quotas_read_ = read_quotas(true);
  is_game_end_ = false;
}

void MissionManager::update() {
  const MissionState& mission = mission_state();
  if (is_game_end_ || !mission.waves_completed) return;
  if (++counter_ < 6) return;
  counter_ = 0;
  if (world().count_with_tag(tags::enemy_soldier) > 0) return;
  if (mission.humvee_destroyed >= max_humvee_ && mission.heli_destroyed >= max_heli_) {
    is_game_status_ = true;
    is_game_end_ = true;
    call_game_end();
  }
}

void MissionManager::call_game_end() {
  if (game_end_called_) return;
  game_end_called_ = true;
  invoke("send_msg_for_game_end"_n, 0.4f);
  send_to_tagged(world(), tags::interactive_sound,
                 is_game_status_ ? "play_mission_accomplished"_n : "play_generic_mission_fail"_n);
}

// The outcome is read now, not when the sequence began: a death or a win within the 0.4 s
// still flips it.
void MissionManager::send_msg_for_game_end() {
  send("game_is_ended"_n, Value(is_game_status_));
}

void MissionManager::player_dead() {
  is_game_status_ = false;
  call_game_end();
}

CORVANE_REGISTER_COMPONENT(MissionManager);

}  // namespace corvane::game
