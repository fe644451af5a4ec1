/*
 * Turns poses kept relative to a parent into world space, and world-space changes back into local
 * values. The local setters store through touched(), which stamps the transform from a counter
 * shared by all transforms; version() takes the largest stamp between here and the root, and
 * world_pose() recomputes when that number differs from the one it cached. Matrix and point
 * conversions use no cache and walk the parents on each call.
 */
#include "engine/runtime/transform.h"

#include "engine/runtime/game_object.h"

namespace corvane {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::touched() {
  own_version_ = ++epoch_;
}

uint64_t Transform::version() const {
  const uint64_t structure = GameObject::structure_epoch();
  if (version_epoch_ == epoch_ && version_structure_ == structure) return version_;
  // The newest stamp on the path wins: with 5 here and 9 on the parent, the answer is 9.
  uint64_t v = own_version_;
  for (Transform* p = parent(); p; p = p->parent()) v = v > p->own_version_ ? v : p->own_version_;
  version_ = v;
  version_epoch_ = epoch_;
  version_structure_ = structure;
  return v;
}

void Transform::set_local_position(const Vec3& p) {
  local_position_ = p;
  touched();
}
void Transform::set_local_rotation(const Quat& r) {
  local_rotation_ = r.normalized();
  touched();
}
void Transform::set_local_scale(const Vec3& s) {
  local_scale_ = s;
  touched();
}

const Transform::WorldPose& Transform::world_pose() const {
  const uint64_t v = version();
  if (v == world_version_) return world_;
  if (const Transform* p = parent()) {
    const WorldPose& up = p->world_pose();
    world_.position = up.rotation * scale(up.scale, local_position_) + up.position;
    world_.rotation = up.rotation * local_rotation_;
    world_.scale = scale(up.scale, local_scale_);
  } else {
    world_ = {local_position_, local_rotation_, local_scale_};
  }
  world_version_ = v;
  return world_;
}

Vec3 Transform::position() const {
  return parent() ? world_pose().position : local_position_;
}

Quat Transform::rotation() const {
  return parent() ? world_pose().rotation : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
  return parent() ? world_pose().scale : local_scale_;
}

void Transform::set_position(const Vec3& world) {
  Transform* p = parent();
  set_local_position(p ? p->inverse_transform_point(world) : world);
}

void Transform::set_rotation(const Quat& world) {
  Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse on the left leaves the local
  // part.
  set_local_rotation(p ? p->rotation().inverse() * world : world);
}

void Transform::translate(const Vec3& delta, Space space) {
  // In Self space delta is turned by the rotation but not stretched by the scale.
  set_position(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& euler_deg, Space space) {
  Quat q = Quat::euler(euler_deg);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    set_local_rotation(local_rotation_ * q);
  } else {
    set_rotation(q * rotation());
  }
}

void Transform::look_at(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  // Within about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (d.sqr_length() < 1e-12f) return;
  set_rotation(Quat::look_rotation(d, up));
}

Mat4 Transform::local_to_world() const {
  Mat4 local = Mat4::trs(local_position_, local_rotation_, local_scale_);
  Transform* p = parent();
  return p ? p->local_to_world() * local : local;
}

Vec3 Transform::transform_point(const Vec3& p) const {
  Vec3 local = scale(local_scale_, p);
  Vec3 out = local_rotation_ * local + local_position_;
  Transform* par = parent();
  return par ? par->transform_point(out) : out;
}

Vec3 Transform::inverse_transform_point(const Vec3& world) const {
  Transform* par = parent();
  // Undoes the ancestors first, then this translation, rotation and scale: the reverse order of
  // transform_point().
  Vec3 in_parent = par ? par->inverse_transform_point(world) : world;
  Vec3 v = local_rotation_.inverse() * (in_parent - local_position_);
  // A scale of 0 on an axis cannot be undone; that axis yields 0 instead of infinity or NaN.
  auto safe_div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safe_div(v.x, local_scale_.x), safe_div(v.y, local_scale_.y),
          safe_div(v.z, local_scale_.z)};
}

}  // namespace corvane
