#pragma once
// Screen-scratch overlay: the child image's fill draws the scratch in time_of_scrath seconds,
// then the overlay stretches to a random final scale in time_of_scaling seconds.
#include "engine/runtime/registry.h"
#include "engine/runtime/vector.h"
#include "engine/ui/image.h"

namespace corvane::game {

class ScratchEffect : public Component {
  CORVANE_COMPONENT_AS(ScratchEffect, "scratch_effect")
 public:
  static void describe(ComponentDescriber<ScratchEffect>& d);

  // Authored: content fields, in registration order.
  float time_of_scrath = 0.25f;
  float time_of_scaling = 1.5f;
  Ref<Image> child_image;
  Vec3 initial_scale{1, 1, 1};

  const Vec3& final_scale() const { return final_scale_; }

 protected:
  void start() override;
  void update() override;

 private:
  Vec3 final_scale_{1, 1, 1};
  float scratch_ = 0;
  float scaling_ = 0;
};

}  // namespace corvane::game
