#pragma once
// Scene-wide look: ambient light and linear distance fog. The first active one in the scene is
// used; without one the defaults below apply (and fog is off).
#include "engine/runtime/registry.h"

namespace corvane {

class RenderSettings : public Component {
  CORVANE_COMPONENT(RenderSettings)
 public:
  static void describe(ComponentDescriber<RenderSettings>& d);

  Color ambient_light{0.42f, 0.44f, 0.48f, 1};
  bool fog = false;
  Color fog_color{0.75f, 0.80f, 0.85f, 1};
  float fog_start_distance = 40;
  float fog_end_distance = 400;
};

}  // namespace corvane
