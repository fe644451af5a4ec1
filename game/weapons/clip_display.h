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

  // Authored: content fields, in registration order.
  // Entry 0 is not used.
  std::vector<Ref<GameObject>> bullets;
  Ref<GameObject> fired_bullet_anim;

  void set_bullet_active(int32_t numbers);
  int32_t last_time_bullets() const { return last_time_bullets_; }

 protected:
  void start() override;

 private:
  int32_t last_time_bullets_ = 0;
};

}  // namespace corvane::game
