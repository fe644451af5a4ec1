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

  int32_t counter = 0;
  bool is_game_end = false;
  int32_t max_humvee = 0;
  int32_t max_heli = 0;
  bool game_end_called = false;
  bool is_game_status = false;

  void call_game_end();
  void player_dead();
  bool is_game_ended() const { return game_end_called; }
  void send_msg_for_game_end();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  bool read_quotas(bool last_try);
  bool quotas_read_ = false;
};

}  // namespace corvane::game
