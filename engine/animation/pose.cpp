/*
 * Builds a pose from a pose id and a time, and mixes two poses bone by bone. evaluate_pose starts
 * from the rest pose and sets just the bones that move; where a case calls a helper for a group of
 * bones, it may then overwrite some of them, so the order within a case matters. The functions
 * keep no state: the same id and time give the same pose. The name tables are tied to the header's
 * enums by index.
 */
#include "engine/animation/pose.h"

#include <cmath>

#include "engine/runtime/mathf.h"

namespace corvane {

namespace {

// Indexed by Bone, so the order must match the enum. A forgotten name would still compile: later
// names would shift down and the last entry would be empty.
constexpr std::array<std::string_view, kBoneCount> kBoneNames = {
    "root",  "hips",   "spine",  "head",  "arm_l",      "arm_r",  "forearm_l", "forearm_r", "leg_l",
    "leg_r", "shin_l", "shin_r", "rotor", "tail_rotor", "turret", "barrel",    "wheels"};

// In PoseId order: "die_forward" is entry 9, as DieForward is 9.
constexpr std::array<std::string_view, static_cast<size_t>(PoseId::Count)> kPoseNames = {
    "rest",   "idle", "walk",        "run",      "crouch", "aim",   "fire",
    "reload", "hit",  "die_forward", "die_back", "fly",    "hover", "drive"};

Quat rx(float deg) {
  return Quat::angle_axis(deg, Vec3::right());
}
Quat ry(float deg) {
  return Quat::angle_axis(deg, Vec3::up());
}
Quat rz(float deg) {
  return Quat::angle_axis(deg, Vec3::forward());
}

// Replaces the rotation rather than adding to it, and leaves the offset alone.
void set(Pose& p, Bone b, const Quat& r) {
  p[b].rotation = r;
}

// Arms relaxed a little away from the body; most humanoid poses start from here.
void relaxed_arms(Pose& p) {
  set(p, Bone::ArmL, rz(-6));
  set(p, Bone::ArmR, rz(6));
  set(p, Bone::ForearmL, rx(-10));
  set(p, Bone::ForearmR, rx(-10));
}

// Rifle held forward at the shoulder: right hand on the grip, left hand under the barrel.
void rifle_arms(Pose& p, float raise) {
  set(p, Bone::ArmR, rx(-85 * raise));
  set(p, Bone::ForearmR, rx(-10 * raise));
  set(p, Bone::ArmL, rx(-80 * raise) * rz(20 * raise));
  set(p, Bone::ForearmL, rx(-20 * raise));
}

// A walking or running gait: legs and arms swing in opposition, knees bend on the back swing.
void gait(Pose& p, float t, float leg_swing, float knee, float arm_swing, float elbow, float lean,
          float bob) {
  const float phase = 2 * kPi * t;
  // A walk at t = 0.25 has s = 1: the left leg is at -25 degrees (forward), the right at 25, the
  // left shin at its minimum bend of 5 and the right at 30. Since s is back at 0 when t reaches 1,
  // the cycle closes.
  const float s = std::sin(phase);
  set(p, Bone::LegL, rx(-leg_swing * s));
  set(p, Bone::LegR, rx(leg_swing * s));
  set(p, Bone::ShinL, rx(5 + knee * std::max(0.0f, -s)));
  set(p, Bone::ShinR, rx(5 + knee * std::max(0.0f, s)));
  set(p, Bone::ArmL, rx(arm_swing * s) * rz(-6));
  set(p, Bone::ArmR, rx(-arm_swing * s) * rz(6));
  set(p, Bone::ForearmL, rx(-elbow));
  set(p, Bone::ForearmR, rx(-elbow));
  set(p, Bone::Spine, rx(lean));
  // Lowest at mid-stride, twice per cycle.
  p[Bone::Hips].offset = {0, -bob * std::fabs(s), 0};
}

void spinning_rotors(Pose& p, float t) {
  // Whole turns per cycle, so a looping clip wraps without a jump.
  set(p, Bone::Rotor, ry(360.0f * 4 * t));
  set(p, Bone::TailRotor, rx(360.0f * 6 * t));
}

// Eases a fall: slow to tip, fast to land.
float fall(float t) {
  return t * t;
}

}  // namespace

std::string_view bone_name(Bone b) {
  const auto i = static_cast<size_t>(b);
  return i < kBoneCount ? kBoneNames[i] : std::string_view("?");
}

std::optional<Bone> bone_from_name(std::string_view name) {
  for (size_t i = 0; i < kBoneCount; ++i)
    if (kBoneNames[i] == name) return static_cast<Bone>(i);
  return std::nullopt;
}

std::string_view pose_name(PoseId id) {
  const auto i = static_cast<size_t>(id);
  return i < kPoseNames.size() ? kPoseNames[i] : std::string_view("?");
}

std::optional<PoseId> pose_from_name(std::string_view name) {
  for (size_t i = 0; i < kPoseNames.size(); ++i)
    if (kPoseNames[i] == name) return static_cast<PoseId>(i);
  return std::nullopt;
}

// Time is clamped, not wrapped: 1.25 gives the pose at 1, so a looping caller has to reduce it to
// [0, 1] first.
Pose evaluate_pose(PoseId id, float normalized_time) {
  // NaN reads as the start.
  const float t = normalized_time >= 0 ? std::min(normalized_time, 1.0f) : 0.0f;
  const float phase = 2 * kPi * t;
  const float once = std::sin(kPi * t);  // 0 -> 1 -> 0 over a one-shot motion
  Pose p;
  switch (id) {
    case PoseId::Rest:
    // A value outside the enum matches no case and also returns the rest pose.
    case PoseId::Count:
      break;
    case PoseId::Idle:
      relaxed_arms(p);
      set(p, Bone::Spine, rx(2 * std::sin(phase)));
      set(p, Bone::Head, rx(-1.5f * std::sin(phase)));
      break;
    case PoseId::Walk:
      gait(p, t, 25, 25, 20, 15, 3, 0.03f);
      break;
    case PoseId::Run:
      gait(p, t, 45, 70, 40, 70, 12, 0.06f);
      break;
    case PoseId::Crouch:
      rifle_arms(p, 0.7f);
      p[Bone::Hips].offset = {0, -0.35f, 0};
      set(p, Bone::LegL, rx(-70));
      set(p, Bone::LegR, rx(-60) * rz(8));
      set(p, Bone::ShinL, rx(100));
      set(p, Bone::ShinR, rx(95));
      set(p, Bone::Spine, rx(15 + 1.5f * std::sin(phase)));
      break;
    case PoseId::Aim:
      rifle_arms(p, 1);
      set(p, Bone::Spine, rx(1.5f * std::sin(phase)));
      set(p, Bone::Head, rx(5));
      break;
    case PoseId::Fire: {
      rifle_arms(p, 1);
      // At t = 0 the kick is 1, which puts the right arm at -73 degrees; at t = 0.5 it is 0.25 and
      // the arm is at -82; at t = 1 the arm is back at the -85 of rifle_arms.
      const float kick = (1 - t) * (1 - t);  // sharp at the shot, settling by the end
      set(p, Bone::ArmR, rx(-85 + 12 * kick));
      set(p, Bone::Spine, rx(-4 * kick));
      set(p, Bone::Head, rx(5));
      p[Bone::Barrel].offset = {0, 0, -0.12f * kick};
      break;
    }
    case PoseId::Reload:
      // The left arm starts and ends at the angles set here, since once is 0 there, and is raised
      // only to -20 halfway. The right forearm keeps its value from this call throughout.
      rifle_arms(p, 1);
      set(p, Bone::ArmR, rx(-50));
      // The left hand drops to the magazine and comes back.
      set(p, Bone::ArmL, rx(-80 + 60 * once) * rz(20 - 10 * once));
      set(p, Bone::ForearmL, rx(-20 - 60 * once));
      set(p, Bone::Head, rx(5 + 15 * once));
      break;
    case PoseId::Hit:
      relaxed_arms(p);
      set(p, Bone::Spine, rx(-20 * once));
      set(p, Bone::Head, rx(-15 * once));
      set(p, Bone::ArmL, rx(15 * once) * rz(-6 - 15 * once));
      set(p, Bone::ArmR, rx(15 * once) * rz(6 + 15 * once));
      p[Bone::Root].offset = {0, 0, -0.05f * once};
      break;
    case PoseId::DieForward: {
      // Rotations scaled by f stay at the end, those scaled by once return to zero: halfway the
      // body has tipped 22.5 degrees with the left leg at -30; at the end it lies at 90 with
      // straight legs.
      const float f = fall(t);
      set(p, Bone::Root, rx(90 * f));
      set(p, Bone::LegL, rx(-30 * once));
      set(p, Bone::LegR, rx(-25 * once));
      set(p, Bone::ShinL, rx(40 * once));
      set(p, Bone::ShinR, rx(35 * once));
      set(p, Bone::ArmL, rx(-60 * f) * rz(-6));
      set(p, Bone::ArmR, rx(-70 * f) * rz(6));
      set(p, Bone::Head, rx(20 * f));
      break;
    }
    case PoseId::DieBack: {
      const float f = fall(t);
      set(p, Bone::Root, rx(-90 * f));
      set(p, Bone::LegL, rx(-20 * once));
      set(p, Bone::LegR, rx(-15 * once));
      set(p, Bone::ShinL, rx(30 * once));
      set(p, Bone::ArmL, rz(-6 - 60 * f));
      set(p, Bone::ArmR, rz(6 + 60 * f));
      set(p, Bone::Head, rx(-20 * f));
      break;
    }
    case PoseId::Fly:
      spinning_rotors(p, t);
      // Nose down to fly forward, with a slow sway.
      set(p, Bone::Root, rx(8) * rz(3 * std::sin(phase)));
      break;
    case PoseId::Hover:
      spinning_rotors(p, t);
      set(p, Bone::Root, rx(std::cos(phase)) * rz(2 * std::sin(phase)));
      p[Bone::Root].offset = {0, 0.15f * std::sin(phase), 0};
      break;
    case PoseId::Drive:
      set(p, Bone::Wheels, rx(360.0f * 2 * t));
      set(p, Bone::Root, rx(0.5f * std::sin(phase)));
      // Twice the phase gives two bounces per cycle; a whole multiple makes t = 1 match t = 0, as
      // do the two full wheel turns.
      p[Bone::Root].offset = {0, 0.02f * std::sin(2 * phase), 0};
      break;
  }
  return p;
}

void blend_into(Pose& a, const Pose& b, float w, const std::array<bool, kBoneCount>* mask) {
  // Written this way so that a NaN weight also returns here, leaving a unchanged.
  if (!(w > 0)) return;
  w = std::min(w, 1.0f);
  for (size_t i = 0; i < kBoneCount; ++i) {
    if (mask && !(*mask)[i]) continue;
    BonePose& x = a.bones[i];
    const BonePose& y = b.bones[i];
    // A full weight copies the bone, so the result is exactly b, without interpolation rounding.
    if (w >= 1) {
      x = y;
      continue;
    }
    // Repeated calls weigh by order: blending b and then c into a at 0.5 each leaves the offset at
    // a quarter a, a quarter b and half c.
    x.rotation = slerp(x.rotation, y.rotation, w);
    x.offset = lerp(x.offset, y.offset, w);
  }
}

Pose blend(const Pose& a, const Pose& b, float w) {
  Pose out = a;
  blend_into(out, b, w);
  return out;
}

}  // namespace corvane
