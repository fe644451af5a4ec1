/*
 * Builds a bone's object-space matrix by multiplying its own turn onto its parent's chain.
 * compute_pose_matrices fills all bones in one pass, PoseChains fills just the chains asked for,
 * and bone_matrix_about gives the last bone of a chain a different pivot. All three go through
 * local and rig_parent, so their chains agree.
 */
#include "engine/render/pose_rig.h"

namespace corvane {
namespace {

// What trs(t, identity, one) gives, bit for bit, without the three quaternion turns.
Mat4 translate(const Vec3& t) {
  Mat4 out;
  out.m[12] = t.x;
  out.m[13] = t.y;
  out.m[14] = t.z;
  return out;
}

// Read right to left: bring the pivot to the origin, turn, then move back plus the offset. The
// pivot itself lands on pivot + offset whatever the rotation.
Mat4 local(const BonePose& bp, const Vec3& pivot) {
  return translate(pivot + bp.offset) * Mat4::trs({}, bp.rotation, Vec3::one()) * translate(-pivot);
}

}  // namespace

bool is_body_bone(Bone b) {
  return b >= Bone::Hips && b <= Bone::ShinR;
}

Vec3 rig_joint(Bone b) {
  switch (b) {
    case Bone::Hips:
      return {0, 0.95f, 0};
    case Bone::Spine:
      return {0, 1.0f, 0};
    case Bone::Head:
      return {0, 1.52f, 0};
    case Bone::ArmL:
      return {-0.24f, 1.45f, 0};
    case Bone::ArmR:
      return {0.24f, 1.45f, 0};
    case Bone::ForearmL:
      return {-0.24f, 1.15f, 0};
    case Bone::ForearmR:
      return {0.24f, 1.15f, 0};
    case Bone::LegL:
      return {-0.1f, 0.92f, 0};
    case Bone::LegR:
      return {0.1f, 0.92f, 0};
    case Bone::ShinL:
      return {-0.1f, 0.48f, 0};
    case Bone::ShinR:
      return {0.1f, 0.48f, 0};
    default:
      return {};
  }
}

Bone rig_parent(Bone b) {
  switch (b) {
    case Bone::Spine:
    case Bone::LegL:
    case Bone::LegR:
      return Bone::Hips;
    case Bone::Head:
    case Bone::ArmL:
    case Bone::ArmR:
      return Bone::Spine;
    case Bone::ForearmL:
      return Bone::ArmL;
    case Bone::ForearmR:
      return Bone::ArmR;
    case Bone::ShinL:
      return Bone::LegL;
    case Bone::ShinR:
      return Bone::LegR;
    case Bone::Barrel:
      return Bone::Turret;
    default:
      // Root also ends up here as its own parent, so callers test for Root first; without that
      // PoseChains::bone would recurse without end.
      return Bone::Root;
  }
}

void compute_pose_matrices(const Pose& pose, PoseMatrices& out) {
  // Bones are listed parents first, so one pass fills the chains.
  for (size_t i = 0; i < kBoneCount; ++i) {
    Bone b = static_cast<Bone>(i);
    Mat4 own = local(pose[b], rig_joint(b));
    out.bones[i] = b == Bone::Root ? own : out.bones[static_cast<size_t>(rig_parent(b))] * own;
  }
}

// After bone(ForearmL), the bits of Root, Hips, Spine, ArmL and ForearmL are set, so bone(Head)
// builds one matrix more. Later changes to the pose do not reach matrices already computed.
const Mat4& PoseChains::bone(Bone b) {
  const size_t i = static_cast<size_t>(b);
  const uint32_t bit = 1u << i;
  if (!(computed_ & bit)) {
    Mat4 own = local(pose_[b], rig_joint(b));
    bones_[i] = b == Bone::Root ? own : bone(rig_parent(b)) * own;
    computed_ |= bit;
  }
  return bones_[i];
}

// The matrices must come from the same pose, as the parent chain is taken from them as it stands.
Mat4 bone_matrix_about(const Pose& pose, const PoseMatrices& matrices, Bone b, const Vec3& pivot) {
  Mat4 own = local(pose[b], pivot);
  return b == Bone::Root ? own : matrices.bones[static_cast<size_t>(rig_parent(b))] * own;
}

}  // namespace corvane
