#pragma once
// The clip display: one marker per ready round, lit when the gun reports its count.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class ClipDisplay : public Component {
  CORVANE_COMPONENT_AS(ClipDisplay, "clip_size_manager")
 public:
  static void describe(ComponentDescriber<ClipDisplay>& d);

  // Entry 0 is not used.
  std::vector<Ref<GameObject>> bullets;
  Ref<GameObject> fired_bullet_anim;
  int32_t last_time_bullets = 0;

  void set_bullet_active(int32_t numbers);

 protected:
  void start() override;
};

}  // namespace corvane::game
