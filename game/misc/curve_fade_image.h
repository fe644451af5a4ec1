#pragma once
// Screen fade on an image: from its colour at alpha initial_offset to the same colour fully
// transparent, along an easing curve. `increment_step()` is the fade's progress, 0 to at least
// 1, which other components wait on. Once done it may deactivate its object and shows next_obj.
#include <vector>

#include "engine/runtime/curve.h"
#include "engine/runtime/registry.h"
#include "engine/runtime/vector.h"
#include "game/core/fade_progress.h"

namespace corvane::game {

class CurveFadeImage : public Component, public FadeProgress {
  CORVANE_COMPONENT_AS(CurveFadeImage, "curve_fadeout_image")
 public:
  static void describe(ComponentDescriber<CurveFadeImage>& d);

  // Authored: content fields, in registration order.
  Curve curve;
  float speed = 1;
  bool quick_slide_on_enable = true;
  Vec3 quick_slide_distance{-200, 0, 0};  // kept for content; a fade does not move
  float initial_offset = 0.5f;
  float final_offset = 1;  // kept for content
  bool should_disable = false;
  std::vector<Ref<GameObject>> next_obj;

  float increment_step() const { return increment_step_; }
  float fade_progress() const override { return increment_step_; }

 protected:
  void on_enable() override;
  void start() override;
  void update() override;

 private:
  void restart();
  Color start_color_;
  Color target_color_;
  float increment_step_ = 0;
  bool finished_ = false;
  bool started_ = false;
};

}  // namespace corvane::game
