#pragma once
// An animation clip: a named, timed stretch of a procedural pose, with events at set times.
// Content: content/animation/clips/<name>.json
//   {"name": "walk", "length": 0.8, "wrap_mode": "loop", "speed": 1, "pose": "walk",
//    "events": [{"time": 0.4, "function": "footstep", "arg": 1}]}
// "name" defaults to the asset name; "wrap_mode" (once | loop | clamp_forever) to once; "speed"
// to 1; "events" to none. An event's "arg" is an int, float, bool, string or [x, y, z].
// "curves" (optional) move the local transform of the object or of a descendant:
//   {"path": "arm/hand", "property": "position.y", "keys": [[0, 0], [0.1, -0.05, 0, 0]]}
// "path" is relative to the playing object ("" or absent: the object itself); "property" is
// position.x|y|z or rotation.x|y|z (Euler degrees); each key is [time, value] (straight
// segments) or [time, value, in_tangent, out_tangent].
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/pose.h"
#include "engine/runtime/asset.h"
#include "engine/runtime/binding.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/name.h"

namespace corvane {

enum class WrapMode : uint8_t {
  Once,          // stops at the end; normalised time reads 1
  Loop,          // wraps; normalised time keeps counting passes (2.5 = half way through the third)
  ClampForever,  // holds the last pose and keeps playing; normalised time keeps growing
};
std::string_view wrap_mode_name(WrapMode m);

enum class TransformChannel : uint8_t {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,
};
std::string_view transform_channel_name(TransformChannel c);

// One channel of a local transform, as a curve over the clip's seconds.
struct TransformCurve {
  std::string path;  // relative to the playing object; empty: the object itself
  TransformChannel channel = TransformChannel::PositionX;
  Curve curve;
};

struct AnimationEvent {
  float time = 0;  // seconds into the clip, within [0, length]
  Name function;   // the operation called on the object's components
  StoredValue arg;
};

class AnimationClip : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "animation_clip";

  std::string name;  // what play() and cross_fade() take
  float length = 1;  // seconds at speed 1, > 0
  WrapMode wrap_mode = WrapMode::Once;
  float speed = 1;  // >= 0
  PoseId pose = PoseId::Rest;
  std::vector<AnimationEvent> events;  // sorted by time (stable for equal times)
  std::vector<TransformCurve> curves;
};

// Builds a clip from its JSON. On failure returns null and sets `error` to the JSON path and
// what is wrong there (e.g. "/events/1/time: expected a number, got a string").
std::shared_ptr<const AnimationClip> parse_animation_clip(const nlohmann::json& data,
                                                          std::string_view asset_name,
                                                          std::string& error);

}  // namespace corvane
