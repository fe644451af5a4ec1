#pragma once
// An object that exists only once the post-release gate is open: it hides itself at start
// and whenever it is shown while the gate is shut.
#include "engine/runtime/registry.h"

namespace corvane::game {

class ReleaseGatedObject : public Component {
  CORVANE_COMPONENT_AS(ReleaseGatedObject, "can_enable")

 protected:
  void on_enable() override;
  void start() override;

 private:
  void hide_unless_released();
};

}  // namespace corvane::game
