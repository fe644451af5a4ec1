/*
 * Steers by turning the transform in update and flies by setting the body's velocity along the
 * forward axis in fixed_update, so aim and motion meet only in the rotation. seek supplies a
 * target when none is set, and update drops it once it falls outside the allowed angle. Near the
 * end of the lifetime update hands over to ProjectileDamage on the same object.
 */
#include "game/weapons/missile_mover.h"

#include "engine/physics/rigidbody.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/weapons/projectile_damage.h"

namespace corvane::game {

void MissileMover::describe(ComponentDescriber<MissileMover>& d) {
  d.field<&MissileMover::owner>("Owner")
      .field<&MissileMover::target>("Target")
      .field<&MissileMover::target_tags>("TargetTag")
      .field<&MissileMover::rigidbody_projectile>("RigidbodyProjectile")
      .field<&MissileMover::torque_speed_axis>("TorqueSpeedAxis")
      .field<&MissileMover::torque_object>("TorqueObject")
      .field<&MissileMover::damping>("Damping")
      .field<&MissileMover::speed>("Speed")
      .field<&MissileMover::speed_max>("SpeedMax")
      .field<&MissileMover::speed_mult>("SpeedMult")
      .field<&MissileMover::noise>("Noise")
      .field<&MissileMover::target_lock_direction>("TargetLockDirection")
      .field<&MissileMover::distance_lock>("DistanceLock")
      .field<&MissileMover::duration_lock>("DurationLock")
      .field<&MissileMover::seeker>("Seeker")
      .field<&MissileMover::lifetime>("LifeTime");
}

void MissileMover::awake() {
  tag_names_.clear();
  for (const auto& t : target_tags) tag_names_.emplace_back(t);
}

void MissileMover::start() {
  awake();  // the launcher may have changed the tags since
  born_at_ = time().time();
  world().destroy(game_object(), lifetime);
}

void MissileMover::fixed_update() {
  auto* body = game_object().get_component<Rigidbody>();
  if (!body) return;
  const float dt = time().fixed_delta();
  // Speed is per step, as the weapon tunings are written; the jitter is per axis.
  Vec3 v = transform().forward() * (speed * dt);
  // The jitter is along the world axes and is not multiplied by dt.
  v += Vec3{Random::range(-noise.x, noise.x), Random::range(-noise.y, noise.y),
            Random::range(-noise.z, noise.z)};
  body->set_velocity(v);
  // Tested before adding, so the last gain may pass speed_max by up to one step's worth.
  if (speed < speed_max) speed += speed_mult * dt;
}

void MissileMover::update() {
  // With a lifetime of 5 this holds from 4.5 s on. Without a ProjectileDamage the rocket flies on
  // until the removal set in start.
  if (time().time() >= born_at_ + lifetime - kDetonateBeforeEnd) {
    if (auto* damage = game_object().get_component<ProjectileDamage>()) {
      damage->active();
      return;
    }
  }
  if (GameObject* t = target.get()) {
    const Vec3 to = t->transform().position() - transform().position();
    if (to.sqr_length() > 1e-8f) {
      const Vec3 dir = to.normalized();
      // At 60 frames a second and damping 3, a frame closes 0.05 of the remaining turn.
      transform().set_rotation(
          slerp(transform().rotation(), Quat::look_rotation(dir), time().delta() * damping));
      if (dot(transform().forward(), dir) < target_lock_direction) target = {};
    }
  }
  if (seeker) seek();
}

void MissileMover::seek() {
  // With duration_lock 40 the first 41 calls only count, and the 42nd searches.
  if (frames_flown_ <= duration_lock) {
    ++frames_flown_;
    return;
  }
  if (!locked_ && !target) {
    const Vec3 here = transform().position();
    const Vec3 forward = transform().forward();
    GameObject* nearest = nullptr;
    float best = static_cast<float>(distance_lock);
    for (const Name& tag : tag_names_) {
      world().find_all_with_tag(tag, candidates_);
      for (GameObject* o : candidates_) {
        const Vec3 to = o->transform().position() - here;
        const float d = to.length();
        // The lower bound keeps the division by d below away from zero.
        if (d <= 1e-4f || !(d < static_cast<float>(distance_lock))) continue;
        if (dot(forward, to / d) < target_lock_direction) continue;
        locked_ = true;
        if (d < best || !nearest) {
          best = d;
          nearest = o;
        }
      }
    }
    if (nearest) target = Ref<GameObject>(nearest);
  }
  // A locked rocket that lost its target only drops the lock here; the next call searches again.
  if (!target) locked_ = false;
}

CORVANE_REGISTER_COMPONENT(MissileMover);

}  // namespace corvane::game
