#pragma once
// The look sensitivity slider: the store keeps twice the slider position, clamped to
// [0.1, 2], and the look controls use it at once.
#include "engine/runtime/registry.h"

namespace corvane {
class Slider;
}

namespace corvane::game {

class SensitivitySlider : public Component {
  CORVANE_COMPONENT_AS(SensitivitySlider, "sensitivity_value")
 public:
  static void describe(ComponentDescriber<SensitivitySlider>& d);

  // Authored: content fields, in registration order.
  Ref<Slider> sen_slider;

  static constexpr float kFirstSensitivity = 1.0f;
  static constexpr float kMin = 0.1f;
  static constexpr float kMax = 2.0f;

  void set_value();
  void on_slider_change();

 protected:
  void on_enable() override;
};

}  // namespace corvane::game
