#pragma once
// The desktop's vsync on/off switch in the settings. The window reads the choice from the app
// flags; a phone has no such setting, so the row hides itself there.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane::game {

class VsyncSwitch : public Component {
  CORVANE_COMPONENT_AS(VsyncSwitch, "VsyncSwitch")
 public:
  static void describe(ComponentDescriber<VsyncSwitch>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> vsync_on;
  Ref<GameObject> vsync_off;

  // The switch buttons pass 1 (on) or 0 (off).
  void set_vsync(int32_t value);

 protected:
  void awake() override;
  void update() override;
};

}  // namespace corvane::game
