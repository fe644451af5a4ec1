#pragma once
// The air-strike jet: lines up on the player, waits, flies its run along the x axis and, on
// the first frame of the run, kills every soldier alive then, one by one, and hits every vehicle.
#include "engine/runtime/registry.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/vector.h"

namespace corvane::game {

class AirStrikeJet : public Component {
  CORVANE_COMPONENT_AS(AirStrikeJet, "air_strike_movement")
 public:
  static void describe(ComponentDescriber<AirStrikeJet>& d);

  void make_runable();
  Routine destroy_all_enemies();

 protected:
  void start() override;
  void update() override;

 private:
  Ref<GameObject> player_;
  Vec3 start_pos_;
  Vec3 final_pos_;
  bool can_move_ = false;
  bool call_destruction_ = false;
};

}  // namespace corvane::game
