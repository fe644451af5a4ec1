#pragma once
// A state machine defined in content: parameters, layers of states and the transitions between
// them. Content: content/animation/controllers/<name>.json
//   {"parameters": [{"name": "speed", "type": "float", "default": 0},
//                   {"name": "fire", "type": "trigger"}],
//    "layers": [{"name": "base", "default_state": "idle",
//                "states": [{"name": "idle", "tag": "calm", "clip": "soldier_idle"},
//                           {"name": "walk", "clip": "soldier_walk", "speed": 1.2}],
//                "transitions": [{"from": "idle", "to": "walk", "duration": 0.2,
//                                 "conditions": [{"parameter": "speed", "mode": "greater",
//                                                 "threshold": 0.1}]},
//                                {"from": "any", "to": "idle", "has_exit_time": true,
//                                 "exit_time": 1, "duration": 0.1}]},
//               {"name": "upper", "weight": 0, "mask": ["spine", "arm_l", "arm_r"], ...}]}
//
// Parameter types: bool, float, int, trigger ("default" fits the type; triggers start unset).
// A state's "clip" names an animation clip asset (resolved from content/animation/clips); a state
// without a clip is empty: one second long, and its layer shows nothing while in it. A state's
// "speed" multiplies the clip's; "loop" defaults to the clip's wrap mode being loop.
// Condition modes: if / if_not (bool, trigger), greater / less (float, int), equals / not_equal
// (int). "duration" is in seconds. The base layer's weight is always 1; upper layers override
// the bones in their "mask" (all bones by default) by their weight.
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/pose.h"
#include "engine/runtime/asset.h"
#include "engine/runtime/name.h"

namespace corvane {

enum class ParameterType : uint8_t { Bool, Float, Int, Trigger };
std::string_view parameter_type_name(ParameterType t);

struct AnimatorParameter {
  Name name;
  ParameterType type = ParameterType::Float;
  bool default_bool = false;
  float default_float = 0;
  int32_t default_int = 0;
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  uint16_t parameter = 0;  // index into AnimatorController::parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  Name name;
  Name tag;
  std::shared_ptr<const AnimationClip> clip;  // null: an empty state
  float speed = 1;
  bool loop = false;
  std::vector<uint16_t> transitions;  // indices into the layer's transitions, in file order

  float length() const { return clip ? clip->length : 1.0f; }
  float effective_speed() const { return speed * (clip ? clip->speed : 1.0f); }
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool has_exit_time = false;
  float exit_time = 1;  // normalised time of the source state
  float duration = 0;   // seconds
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  int default_state = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<uint16_t> any_state_transitions;  // checked before the current state's own
  std::array<bool, kBoneCount> mask{};          // bones this layer drives
};

class AnimatorController : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "state_machine";

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;  // at least one

  // -1 when absent.
  int find_parameter(Name name) const;
  int find_parameter(std::string_view name) const;
  int find_state(int layer, std::string_view name) const;
};

// Finds a clip by asset name for a controller being loaded; on failure returns null and says why.
using ClipLookup =
    std::function<std::shared_ptr<const AnimationClip>(std::string_view name, std::string& error)>;

// Builds a controller from its JSON, resolving state clips through `clips`. On failure returns
// null and sets `error` to the JSON path and what is wrong there.
std::shared_ptr<const AnimatorController> parse_animator_controller(const nlohmann::json& data,
                                                                    std::string_view asset_name,
                                                                    const ClipLookup& clips,
                                                                    std::string& error);

}  // namespace corvane
