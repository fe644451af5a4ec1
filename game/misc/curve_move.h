#pragma once
// Slide-in for a UI element: from its place moved by quickSlideDistance back to where the scene
// put it, along an easing curve; reveals next_obj once it is 40% of the way. Fixed steps keep it
// moving on a paused screen (time scale 0.1 or less).
#include <vector>

#include "engine/runtime/curve.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class CurveMove : public Component {
  CORVANE_COMPONENT_AS(CurveMove, "curveMove")
 public:
  static void describe(ComponentDescriber<CurveMove>& d);

  // Authored: content fields, in registration order.
  Curve curve;
  float speed = 1;
  bool quick_slide_on_enable = true;
  Vec3 quick_slide_distance{-200, 0, 0};
  std::vector<Ref<GameObject>> next_obj;

  // Puts the element at its target at once.
  void set_defined_pos();
  float progress() const { return progress_; }

 protected:
  void awake() override;
  void on_enable() override;
  void start() override;
  void update() override;

 private:
  void restart();
  Vec3 target_;
  float progress_ = 0;
  bool revealed_ = false;
  bool started_ = false;
};

}  // namespace corvane::game
