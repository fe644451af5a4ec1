#include "game/enemies/pose_hit_shape.h"

#include <cmath>
#include <cstring>

#include "engine/animation/animation_system.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/pose_rig.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"

namespace corvane::game {

namespace {
constexpr float kNeck = 1.5f;  // the body shape ends where the head shape begins
constexpr float kFoot = 0.02f;
// Shapes move in steps, so a breathing pose does not rebuild a capsule every frame.
constexpr float kStep = 0.05f;

float snapped(float v) {
  return std::round(v / kStep) * kStep;
}

// A soldier's head part and body read the same pose one after the other: the chains of the last
// pose seen are kept, keyed by the pose's bytes, so the shared bones are turned once.
PoseChains& chains_for(const Pose& pose) {
  struct Memo {
    Pose pose;
    std::optional<PoseChains> chains;
  };
  thread_local Memo memo;
  // Bitwise on purpose: the cheap test for an unchanged pose; padding that differs costs only a
  // recompute.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  const bool same_pose = memo.chains && std::memcmp(&memo.pose, &pose, sizeof(Pose)) == 0;
  if (!same_pose) {
    memo.pose = pose;
    memo.chains.emplace(memo.pose);
  }
  return *memo.chains;
}
}  // namespace

void PoseHitShape::describe(ComponentDescriber<PoseHitShape>& d) {
  d.field<&PoseHitShape::bone>("bone").field<&PoseHitShape::fit_body>("fit_body");
}

Vec3 PoseHitShape::posed_point(const Pose& pose, Bone b, const Vec3& rest_point) {
  return chains_for(pose).bone(b).transform_point(rest_point);
}

PoseHitShape::BodySpan PoseHitShape::body_span(const Pose& pose, float radius) {
  PoseChains& chains = chains_for(pose);
  auto at = [&](Bone b, Vec3 p) { return chains.bone(b).transform_point(p); };
  const Vec3 top = at(Bone::Head, {0, kNeck, 0});
  const Vec3 feet = (at(Bone::ShinL, {-0.1f, kFoot, 0}) + at(Bone::ShinR, {0.1f, kFoot, 0})) * 0.5f;
  const Vec3 axis = top - feet;
  const Vec3 a{std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)};
  BodySpan span;
  span.direction = a.y >= a.x && a.y >= a.z ? 1 : (a.z >= a.x ? 2 : 0);
  span.center = (top + feet) * 0.5f;
  const float along = span.direction == 1 ? a.y : (span.direction == 2 ? a.z : a.x);
  span.height = std::max(along, 2 * radius);
  // Lying down the body is as thick as the capsule: keep it on the ground, not sunk into it.
  if (span.direction != 1) span.center.y = std::max(span.center.y, radius);
  return span;
}

void PoseHitShape::awake() {
  bone_ = bone.empty() ? std::nullopt : bone_from_name(bone);
  if (!bone.empty() && !bone_)
    log("pose_hit_shape: unknown bone \"" + bone + "\" on " + game_object().path());
  rest_local_ = transform().local_position();
  if (fit_body) {
    capsule_ = Ref<CapsuleCollider>(game_object().get_component<CapsuleCollider>());
    if (!capsule_)
      log("pose_hit_shape: fit_body without a CapsuleCollider on " + game_object().path());
  }
  // Every pose source is an animated component, so the per-frame read needs no cross cast.
  for (GameObject* o = &game_object(); o && !source_; o = o->parent())
    for (const auto& c : o->components())
      if (auto* animated = component_cast<AnimatedComponent>(c.get())) {
        source_ = Ref<AnimatedComponent>(animated);
        break;
      }
}

const PoseSource* PoseHitShape::pose_source() const {
  return source_.get();
}

// After the poses of this frame are evaluated, so the shapes match what is drawn and what the
// next frame's shots are tested against.
void PoseHitShape::late_update() {
  const PoseSource* source = pose_source();
  if (!source) return;
  const Pose& pose = source->pose();
  if (bone_) {
    const Vec3 p = posed_point(pose, *bone_, rest_local_);
    const Vec3 q{snapped(p.x), snapped(p.y), snapped(p.z)};
    if (!(q == transform().local_position())) transform().set_local_position(q);
  }
  if (CapsuleCollider* capsule = capsule_.get()) {
    BodySpan span = body_span(pose, capsule->radius);
    const Vec3 center{snapped(span.center.x), snapped(span.center.y), snapped(span.center.z)};
    const float height = snapped(span.height);
    if (!(center == capsule->center) || height != capsule->height ||
        span.direction != capsule->direction) {
      capsule->center = center;
      capsule->height = height;
      capsule->direction = span.direction;
    }
  }
}

CORVANE_REGISTER_COMPONENT(PoseHitShape);

}  // namespace corvane::game
