#pragma once
// The mission's shared counters, and the end check: won once every wave is out, the field is
// clear and the vehicle quotas are met; lost when the player dies.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class MissionManager : public Component {
  CORVANE_COMPONENT_AS(MissionManager, "GameManager")
 public:
  static void describe(ComponentDescriber<MissionManager>& d);

  void call_game_end();
  void player_dead();
  bool is_game_ended() const { return game_end_called_; }
  void send_msg_for_game_end();

  // The vehicle quotas read from the spawner, and the outcome once the field is clear.
  int32_t max_humvee() const { return max_humvee_; }
  int32_t max_heli() const { return max_heli_; }
  bool is_game_end() const { return is_game_end_; }
  bool is_game_status() const { return is_game_status_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  bool read_quotas(bool last_try);
  bool quotas_read_ = false;
  int32_t counter_ = 0;
  bool is_game_end_ = false;
  int32_t max_humvee_ = 0;
  int32_t max_heli_ = 0;
  bool game_end_called_ = false;
  bool is_game_status_ = false;
};

}  // namespace corvane::game
