#pragma once
// Mixes the transform curves of the clips that play on one object, by weight, and writes the
// animated channels to the local transforms they name. Shared by the clip player and the state
// machine. Internal to engine/animation.
#include <array>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/runtime/handle.h"

namespace corvane {

class GameObject;

class TransformCurveMixer {
 public:
  // Clears this evaluation's sums.
  void begin();
  // Adds every curve of the clip, at `seconds` into it, with this weight.
  void add(const AnimationClip& clip, float seconds, float weight);
  // Writes each channel some clip animated this evaluation; the rest keep their values.
  void apply(GameObject& owner);

 private:
  struct Target {
    std::string path;
    Ref<GameObject> object;
    std::array<float, 6> sum{};
    std::array<float, 6> weight{};
  };
  Target& target(const std::string& path);

  std::vector<Target> targets_;  // grows once per path, then stays
  bool any_ = false;
};

}  // namespace corvane
