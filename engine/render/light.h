#pragma once
// A directional light shining along its object's forward (+Z). The renderer uses the two
// brightest enabled lights; ambient light and fog come from RenderSettings.
#include "engine/runtime/registry.h"

namespace corvane {

class Light : public Component {
  CORVANE_COMPONENT(Light)
 public:
  static void describe(ComponentDescriber<Light>& d);

  std::string kind = "directional";  // the only kind drawn
  Color color = Color::white();
  float intensity = 1;
};

}  // namespace corvane
