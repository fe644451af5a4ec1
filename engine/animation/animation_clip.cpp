#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/animation/json_fields.h"
#include "engine/runtime/asset_kinds.h"

namespace corvane {

namespace {

using animation_json::child_path;
using animation_json::Reader;

AssetLoadResult load_clip_asset(const AssetSource& source) {
  if (!source.data) return {nullptr, "an animation clip must be a JSON file"};
  std::string error;
  auto clip = parse_animation_clip(*source.data, source.name, error);
  return {std::move(clip), std::move(error)};
}

}  // namespace

CORVANE_REGISTER_ASSET_KIND(animation_clip, AnimationClip::kAssetKind, "animation/clips", ".json",
                            &load_clip_asset);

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

std::shared_ptr<const AnimationClip> parse_animation_clip(const nlohmann::json& data,
                                                          std::string_view asset_name,
                                                          std::string& error) {
  Reader r;
  const std::string root;
  auto clip = std::make_shared<AnimationClip>();
  clip->set_asset_name(std::string(asset_name));
  clip->name = std::string(asset_name);

  std::string wrap = "once", pose;
  if (r.expect_object(data, root) &&
      r.only_keys(data, root, {"name", "length", "wrap_mode", "speed", "pose", "events"}) &&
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
      std::string known;
      for (size_t i = 0; i < static_cast<size_t>(PoseId::Count); ++i)
        known += (known.empty() ? "" : ", ") + std::string(pose_name(static_cast<PoseId>(i)));
      r.fail("/pose", "unknown pose \"" + pose + "\" (known: " + known + ")");
    }
  }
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
    std::stable_sort(
        clip->events.begin(), clip->events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  if (!r.ok()) {
    error = r.error();
    return nullptr;
  }
  error.clear();
  return clip;
}

}  // namespace corvane
