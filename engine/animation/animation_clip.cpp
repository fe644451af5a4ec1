/*
 * Turns a JSON document into a checked, read-only animation clip, or into an error message. The
 * loader registered for the clip asset kind hands the document to parse_animation_clip, which
 * reads the plain fields first, then the wrap mode, pose, events and curves. Each stage runs only
 * while the shared Reader has no failure, so later stages can rely on earlier results, such as a
 * length above 0. A clip is returned only when every stage has passed; otherwise the caller gets
 * null and the Reader's error.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <optional>

#include "engine/animation/json_fields.h"
#include "engine/runtime/asset_kinds.h"

namespace corvane {

namespace {

using animation_json::child_path;
using animation_json::Reader;

AssetLoadResult load_clip_asset(const AssetSource& source) {
  // The document pointer is tested here because the parser takes it by reference.
  if (!source.data) return {nullptr, "an animation clip must be a JSON file"};
  std::string error;
  auto clip = parse_animation_clip(*source.data, source.name, error);
  return {std::move(clip), std::move(error)};
}

}  // namespace

CORVANE_REGISTER_ASSET_KIND(animation_clip, AnimationClip::kAssetKind, "animation/clips", ".json",
                            &load_clip_asset);

// The parser compares against its own literals for these names, so a new or renamed mode has to be
// changed in both places.
std::string_view wrap_mode_name(WrapMode m) {
  switch (m) {
    case WrapMode::Once:
      return "once";
    case WrapMode::Loop:
      return "loop";
    case WrapMode::ClampForever:
      return "clamp_forever";
  }
  return "?";
}

// These names are also the accepted spellings of "property" in clip files, because
// channel_from_name searches them. Changing one changes the file format.
std::string_view transform_channel_name(TransformChannel c) {
  switch (c) {
    case TransformChannel::PositionX:
      return "position.x";
    case TransformChannel::PositionY:
      return "position.y";
    case TransformChannel::PositionZ:
      return "position.z";
    case TransformChannel::RotationX:
      return "rotation.x";
    case TransformChannel::RotationY:
      return "rotation.y";
    case TransformChannel::RotationZ:
      return "rotation.z";
  }
  return "?";
}

namespace {

std::optional<TransformChannel> channel_from_name(std::string_view name) {
  // The search relies on the channels being numbered from 0 without gaps and on RotationZ being
  // the last. A channel added after it would not be found until this bound moves.
  for (uint8_t i = 0; i <= static_cast<uint8_t>(TransformChannel::RotationZ); ++i) {
    const auto c = static_cast<TransformChannel>(i);
    if (transform_channel_name(c) == name) return c;
  }
  return std::nullopt;
}

// A plain function that std::all_of can call, wrapping the JSON member function.
bool is_number(const nlohmann::json& j) {
  return j.is_number();
}

// Keys as [time, value] (straight segments) or [time, value, in, out].
bool read_keys(Reader& r, const nlohmann::json& keys, const std::string& at, float length,
               Curve& out) {
  if (!r.expect_array(keys, at)) return false;
  if (keys.empty()) return r.fail(at, "needs at least one key");
  std::vector<Keyframe> frames;
  std::vector<bool> explicit_tangents;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string key_at = child_path(at, i);
    const auto& k = keys[i];
    // The element count picks the form, so three numbers are rejected rather than read as a key
    // with one tangent.
    if (!k.is_array() || (k.size() != 2 && k.size() != 4) ||
        !std::all_of(k.begin(), k.end(), is_number))
      return r.fail(key_at, "expected [time, value] or [time, value, in_tangent, out_tangent]");
    Keyframe f;
    f.time = k[0].get<float>();
    f.value = k[1].get<float>();
    if (f.time < 0 || f.time > length)
      return r.fail(key_at,
                    "time must be within the clip, 0 to " + std::to_string(length) + " seconds");
    // Equal times are allowed, which lets a curve jump at one instant; only a step backwards
    // fails.
    if (!frames.empty() && f.time < frames.back().time)
      return r.fail(key_at, "keys must be in time order");
    if (k.size() == 4) {
      f.in_tangent = k[2].get<float>();
      f.out_tangent = k[3].get<float>();
    }
    frames.push_back(f);
    // Remembers which keys brought their own tangents, because the others can be worked out only
    // once the following key is known.
    explicit_tangents.push_back(k.size() == 4);
  }
  // Two-number keys take the slopes of their segments, so the curve runs straight between them.
  for (size_t i = 0; i < frames.size(); ++i) {
    if (explicit_tangents[i]) continue;
    // Slope of the segment between two keys, in value per second. Keys at the same time give 0
    // instead of a division by zero.
    auto slope = [&](size_t a, size_t b) {
      const float span = frames[b].time - frames[a].time;
      return span > 0 ? (frames[b].value - frames[a].value) / span : 0.0f;
    };
    // For keys [0, 0], [1, 2], [3, 2] the middle key gets in-tangent 2 and out-tangent 0. The
    // outer sides of the first and last key have no segment and get 0.
    frames[i].in_tangent = i > 0 ? slope(i - 1, i) : 0;
    frames[i].out_tangent = i + 1 < frames.size() ? slope(i, i + 1) : 0;
  }
  out = Curve(std::move(frames));
  return true;
}

}  // namespace

std::shared_ptr<const AnimationClip> parse_animation_clip(const nlohmann::json& data,
                                                          std::string_view asset_name,
                                                          std::string& error) {
  Reader r;
  const std::string root;
  auto clip = std::make_shared<AnimationClip>();
  clip->set_asset_name(std::string(asset_name));
  // The asset name serves as the clip name unless the file has a "name" of its own. This is the
  // name that Animation looks clips up by.
  clip->name = std::string(asset_name);

  // A file without "wrap_mode" plays once.
  std::string wrap = "once", pose;
  if (r.expect_object(data, root) &&
      r.only_keys(data, root,
                  {"name", "length", "wrap_mode", "speed", "pose", "events", "curves"}) &&
      r.string(data, root, "name", clip->name, false) &&
      r.number(data, root, "length", clip->length, true) &&
      r.string(data, root, "wrap_mode", wrap, false) &&
      r.number(data, root, "speed", clip->speed, false) &&
      r.string(data, root, "pose", pose, true)) {
    if (clip->name.empty())
      r.fail("/name", "must not be empty");
    else if (!(clip->length > 0))
      r.fail("/length", "must be greater than 0");
    else if (clip->speed < 0)
      r.fail("/speed", "must not be negative");
  }
  // The length and speed checks above report through the Reader instead of returning, so its state
  // has to be asked again before going on.
  if (r.ok()) {
    if (wrap == "once")
      clip->wrap_mode = WrapMode::Once;
    else if (wrap == "loop")
      clip->wrap_mode = WrapMode::Loop;
    else if (wrap == "clamp_forever")
      clip->wrap_mode = WrapMode::ClampForever;
    else
      r.fail("/wrap_mode", "\"" + wrap + "\" is not once, loop or clamp_forever");
  }
  if (r.ok()) {
    if (auto id = pose_from_name(pose)) {
      clip->pose = *id;
    } else {
      // The message lists every known pose, so a misspelt name can be corrected from the error
      // alone.
      std::string known;
      for (size_t i = 0; i < static_cast<size_t>(PoseId::Count); ++i)
        known += (known.empty() ? "" : ", ") + std::string(pose_name(static_cast<PoseId>(i)));
      r.fail("/pose", "unknown pose \"" + pose + "\" (known: " + known + ")");
    }
  }
  // The contains test must come before the indexing: on a const JSON object, operator[] with a
  // missing key is undefined behaviour.
  if (r.ok() && data.contains("events") && r.expect_array(data["events"], "/events")) {
    const auto& events = data["events"];
    for (size_t i = 0; i < events.size() && r.ok(); ++i) {
      const std::string at = child_path("/events", i);
      const auto& e = events[i];
      AnimationEvent ev;
      std::string function;
      if (!r.expect_object(e, at) || !r.only_keys(e, at, {"time", "function", "arg"}) ||
          !r.number(e, at, "time", ev.time, true) || !r.string(e, at, "function", function, true) ||
          !r.argument(e, at, "arg", ev.arg))
        break;
      // Both ends are allowed, so an event may sit exactly on the start or the end of the clip.
      if (ev.time < 0 || ev.time > clip->length) {
        r.fail(child_path(at, "time"),
               "must be within the clip, 0 to " + std::to_string(clip->length) + " seconds");
        break;
      }
      if (function.empty()) {
        r.fail(child_path(at, "function"), "must name an operation");
        break;
      }
      ev.function = Name(function);
      clip->events.push_back(std::move(ev));
    }
    // Unlike curve keys, events may be listed in any order. The sort is stable, so events with
    // equal times keep their order in the file.
    std::stable_sort(
        clip->events.begin(), clip->events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  if (r.ok() && data.contains("curves") && r.expect_array(data["curves"], "/curves")) {
    const auto& curves = data["curves"];
    for (size_t i = 0; i < curves.size() && r.ok(); ++i) {
      const std::string at = child_path("/curves", i);
      const auto& c = curves[i];
      TransformCurve tc;
      std::string property;
      if (!r.expect_object(c, at) || !r.only_keys(c, at, {"path", "property", "keys"}) ||
          !r.string(c, at, "path", tc.path, false) || !r.string(c, at, "property", property, true))
        break;
      if (auto ch = channel_from_name(property)) {
        tc.channel = *ch;
      } else {
        r.fail(child_path(at, "property"),
               "\"" + property + "\" is not position.x|y|z or rotation.x|y|z");
        break;
      }
      // "keys" is checked by hand because no Reader call above requires it, and indexing a missing
      // key on const JSON is undefined.
      if (!c.contains("keys")) {
        r.fail(child_path(at, "keys"), "is required");
        break;
      }
      // Key times are checked against the length validated earlier, so curves must be read after
      // the plain fields.
      if (!read_keys(r, c["keys"], child_path(at, "keys"), clip->length, tc.curve)) break;
      clip->curves.push_back(std::move(tc));
    }
  }
  // A failure anywhere drops the partly filled clip, so callers never receive one with some events
  // or curves left out.
  if (!r.ok()) {
    error = r.error();
    return nullptr;
  }
  // Clears any message left in the caller's string by an earlier parse, so a valid clip comes with
  // an empty error.
  error.clear();
  return clip;
}

}  // namespace corvane
