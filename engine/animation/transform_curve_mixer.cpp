/*
 * Averages clip curves per transform channel. An evaluation runs begin(), add() for each playing
 * clip, then apply(); targets_ persists between evaluations so that paths and object handles are
 * reused, and any_ marks sums that need writing or clearing.
 */
#include "engine/animation/transform_curve_mixer.h"

#include "engine/runtime/game_object.h"

namespace corvane {

void TransformCurveMixer::begin() {
  if (!any_) return;
  for (auto& t : targets_) {
    t.sum.fill(0);
    t.weight.fill(0);
  }
  any_ = false;
}

TransformCurveMixer::Target& TransformCurveMixer::target(const std::string& path) {
  for (auto& t : targets_)
    if (t.path == path) return t;
  // Growing the vector can invalidate references returned earlier, so use one only until the next
  // call.
  targets_.push_back(Target{path, {}, {}, {}});
  return targets_.back();
}

void TransformCurveMixer::add(const AnimationClip& clip, float seconds, float weight) {
  if (!(weight > 0)) return;
  for (const TransformCurve& c : clip.curves) {
    Target& t = target(c.path);
    const auto ch = static_cast<size_t>(c.channel);
    t.sum[ch] += c.curve.evaluate(seconds) * weight;
    t.weight[ch] += weight;
    any_ = true;
  }
}

void TransformCurveMixer::apply(GameObject& owner) {
  if (!any_) return;
  for (Target& t : targets_) {
    const bool moves = t.weight[0] > 0 || t.weight[1] > 0 || t.weight[2] > 0;
    const bool turns = t.weight[3] > 0 || t.weight[4] > 0 || t.weight[5] > 0;
    if (!moves && !turns) continue;
    GameObject* o = t.object.get();
    if (!o) {
      o = t.path.empty() ? &owner : owner.find_child(t.path);
      t.object = Ref<GameObject>(o);
    }
    // A path that finds nothing is skipped now and looked up again on a later apply().
    if (!o) continue;
    Transform& tr = o->transform();
    if (moves) {
      // Dividing by the weight gives an average: 2 at 0.25 and 6 at 0.75 make 5, and a lone clip
      // at 0.3 has full effect. Axes without weight keep the value read here.
      Vec3 p = tr.local_position();
      float* axes[3] = {&p.x, &p.y, &p.z};
      for (size_t a = 0; a < 3; ++a)
        if (t.weight[a] > 0) *axes[a] = t.sum[a] / t.weight[a];
      tr.set_local_position(p);
    }
    if (turns) {
      Vec3 e = tr.local_euler_angles();
      float* axes[3] = {&e.x, &e.y, &e.z};
      for (size_t a = 0; a < 3; ++a)
        if (t.weight[3 + a] > 0) *axes[a] = t.sum[3 + a] / t.weight[3 + a];
      tr.set_local_euler_angles(e);
    }
  }
}

}  // namespace corvane
