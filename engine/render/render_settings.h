#pragma once
// Scene-wide look: ambient light and linear distance fog. The first active one in the scene is
// used; without one the defaults below apply (and fog is off). Ambient light comes brighter
// from above than from below; `sky_light` and `ground_light` tint those two halves (a blue sky
// over sand, say) and average to `ambient_light` on an upright wall when left white.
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
  Color sky_light = Color::white();
  Color ground_light = Color::white();
};

}  // namespace corvane
