#pragma once
// Keeps a soldier's hit shapes where its drawn body is: a part object (the head collider)
// follows its bone of the current pose, and with `fit_body` the object's capsule spans the
// posed body from the feet to the neck (the head has its own shape), so crouching and dying lower
// the shapes and a shot over a crouched head misses.
#include <optional>
#include <string>

#include "engine/animation/pose.h"
#include "engine/runtime/registry.h"

namespace corvane {
class AnimatedComponent;
class CapsuleCollider;
}  // namespace corvane

namespace corvane::game {

class PoseHitShape : public Component {
  CORVANE_COMPONENT_AS(PoseHitShape, "pose_hit_shape")
 public:
  static void describe(ComponentDescriber<PoseHitShape>& d);

  // Authored: content fields, in registration order.
  std::string bone;       // the part follows this bone (rest: its authored position)
  bool fit_body = false;  // fit the object's own capsule to the posed body

  // The capsule that spans a posed body, in the body's object space.
  struct BodySpan {
    Vec3 center;
    float height = 0;
    int32_t direction = 1;
  };
  static BodySpan body_span(const Pose& pose, float radius);
  // Where a point at rest on that bone is in the pose.
  static Vec3 posed_point(const Pose& pose, Bone bone, const Vec3& rest_point);

 protected:
  void awake() override;
  void late_update() override;

 private:
  const PoseSource* pose_source() const;

  std::optional<Bone> bone_;
  Vec3 rest_local_{};
  Ref<CapsuleCollider> capsule_;
  Ref<AnimatedComponent> source_;
};

}  // namespace corvane::game
