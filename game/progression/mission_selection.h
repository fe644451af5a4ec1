#pragma once
// The mission panel: pages through the missions and shows each as open or locked, from the one
// stored value "levels_unlocked" (missions of ten levels, numbered from 0).
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class MissionSelection : public Component {
  CORVANE_COMPONENT_AS(MissionSelection, "mission_sel_locking")
 public:
  static void describe(ComponentDescriber<MissionSelection>& d);

  // Authored: content fields, in registration order.
  // Per mission: the open and the locked display.
  std::vector<Ref<GameObject>> mission_unlocked;
  std::vector<Ref<GameObject>> mission_locked;

  static constexpr int32_t levels_in_mission = 10;

  void next_pressed();
  void prev_pressed();

  int32_t current_mission() const { return current_mission_; }

 protected:
  void on_enable() override;

 private:
  void hide_all();
  void show_current();
  int32_t total_missions() const { return static_cast<int32_t>(mission_unlocked.size()); }

  int32_t levels_unlocked_ = 1;
  int32_t unlocked_limit_ = 0;
  int32_t current_mission_ = 0;
};

}  // namespace corvane::game
