#pragma once
// At scene start, clears a kill-cam flag an interrupted kill-cam may have left set.
#include "engine/runtime/registry.h"

namespace corvane::game {

class GoldenBulletReset : public Component {
  CORVANE_COMPONENT_AS(GoldenBulletReset, "golden_bullet_setter")
 public:
  static void describe(ComponentDescriber<GoldenBulletReset>&) {}

 protected:
  void start() override;
};

}  // namespace corvane::game
