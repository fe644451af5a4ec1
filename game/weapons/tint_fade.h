#pragma once
// The golden bullet's glow: its tint starts invisible and rises to half opacity.
#include "engine/runtime/registry.h"

namespace corvane {
class PrimitiveRenderer;
}

namespace corvane::game {

class TintFade : public Component {
  CORVANE_COMPONENT_AS(TintFade, "fade_in_out")
 public:
  static void describe(ComponentDescriber<TintFade>& d);

  static constexpr float kRate = 0.7f;  // alpha per second of scaled time
  static constexpr float kStopAt = 0.5f;

  // Authored: content fields, in registration order.
  Ref<PrimitiveRenderer> render_to_fade;

  void fade_out();

 protected:
  void update() override;

 private:
  bool fading_ = false;
  Color end_color_;
};

}  // namespace corvane::game
