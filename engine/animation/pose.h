#pragma once
// Procedural poses: per-bone local rotations and offsets for the primitive-built models (a small
// humanoid rig and the vehicle rigs). Clips name a pose in content; the players evaluate it at
// the clip's normalised time and blend, and the renderer reads the result through PoseSource.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/runtime/quaternion.h"
#include "engine/runtime/vector.h"

namespace corvane {

// Bones of every rig. A model uses the bones it has and ignores the rest.
// Angles follow the engine's Euler convention: a positive X rotation tips a bone's +Y toward +Z,
// so a hanging limb swings forward with a negative X rotation, and a standing body leans forward
// with a positive one.
enum class Bone : uint8_t {
  Root,  // whole model (falls when dying, bobs when hovering)
  Hips,  // pelvis; offset lowers it when crouching
  Spine,
  Head,
  ArmL,
  ArmR,
  ForearmL,
  ForearmR,
  LegL,
  LegR,
  ShinL,
  ShinR,
  Rotor,      // main rotor, spins about Y
  TailRotor,  // spins about X
  Turret,     // yaw, about Y
  Barrel,     // pitch and recoil offset along -Z
  Wheels,     // wheel spin, about X
  Count
};
inline constexpr size_t kBoneCount = static_cast<size_t>(Bone::Count);

std::string_view bone_name(Bone b);
std::optional<Bone> bone_from_name(std::string_view name);

struct BonePose {
  Quat rotation = Quat::identity();  // local, relative to the rest pose
  Vec3 offset{};                     // local translation added to the rest position
};

struct Pose {
  std::array<BonePose, kBoneCount> bones{};

  BonePose& operator[](Bone b) { return bones[static_cast<size_t>(b)]; }
  const BonePose& operator[](Bone b) const { return bones[static_cast<size_t>(b)]; }
  // The rest pose: every rotation identity, every offset zero.
  static Pose rest() { return Pose{}; }
};

enum class PoseId : uint8_t {
  Rest,
  Idle,
  Walk,
  Run,
  Crouch,
  Aim,
  Fire,
  Reload,
  Hit,
  DieForward,
  DieBack,
  Fly,
  Hover,
  Drive,
  Count
};

std::string_view pose_name(PoseId id);
// Content names are snake_case ("die_forward"); unknown names give nullopt.
std::optional<PoseId> pose_from_name(std::string_view name);

// The pose at a normalised time in [0, 1]: cycles (walk, run, fly...) repeat over it, one-shot
// motions (fire, hit, die...) run from start to end. Times outside [0, 1] are clamped.
Pose evaluate_pose(PoseId id, float normalized_time);
// a at weight 0, b at weight 1 (rotations slerped, offsets lerped; w clamped to [0, 1]).
Pose blend(const Pose& a, const Pose& b, float w);
// In place, without a temporary; `mask` limits it to some bones (null: all bones).
void blend_into(Pose& a, const Pose& b, float w,
                const std::array<bool, kBoneCount>* mask = nullptr);

// What the renderer reads from an animated object (Animation and Animator both implement it).
class PoseSource {
 public:
  virtual ~PoseSource() = default;
  // The current blended pose; the rest pose before anything has played.
  virtual const Pose& pose() const = 0;
};

}  // namespace corvane
