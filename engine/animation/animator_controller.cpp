/*
 * Turns a state machine's JSON into an AnimatorController and answers name lookups on it. The
 * asset loader wraps a clips folder in a lookup callback and hands it to
 * parse_animator_controller, which reads the parameters first, then for each layer its states and
 * after them its transitions. That order matters: conditions are stored as parameter indices and
 * transitions as state indices, so whatever they name must already be in place. One Reader carries
 * the failure state through all the steps, and after a failure the half-built controller is
 * dropped and the caller gets null with an error.
 */
#include "engine/animation/animator_controller.h"

#include <filesystem>
#include <map>

#include "engine/animation/json_fields.h"
#include "engine/runtime/asset_kinds.h"
#include "engine/runtime/file_reader.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;
using animation_json::child_path;
using animation_json::Reader;

// Clips are small JSON files; the cap keeps a wrong file from being read whole.
constexpr size_t kMaxClipBytes = size_t{16} << 20;

// Clip names are asset names: relative, no "..", so a controller cannot reach outside the
// clips folder.
bool plain_asset_name(std::string_view name) {
  // A leading slash would make the name an absolute path, and joining an absolute path onto the
  // clips folder replaces the folder instead of extending it.
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  for (char c : name) {
    // Backslash and colon are not in the set, so Windows separators and drive prefixes are refused
    // as well. Dots pass here and are judged per part below.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.' || c == '/';
    if (!ok) return false;
  }
  // Tests each part between slashes: "enemy/walk.v2" gives "enemy" and "walk.v2" and passes, while
  // "a/../b" stops at ".." and "a//b" at the empty part.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// content/animation/controllers/[sub/]x.json -> content/animation/clips
fs::path clips_folder_for(const fs::path& controller_file) {
  // Climbs from the file's folder until it meets "controllers" directly under "animation". For
  // content/animation/controllers/enemies/x.json it tests "enemies", then "controllers", and
  // returns content/animation/clips. The climb ends at an empty path for a relative file and at
  // the root, which is its own parent, for an absolute one.
  for (fs::path p = controller_file.parent_path(); !p.empty() && p != p.parent_path();
       p = p.parent_path()) {
    if (p.filename() == "controllers" && p.parent_path().filename() == "animation")
      return p.parent_path() / "clips";
  }
  // Without such a pair of folders, the clips folder is taken as a sibling of the file's own
  // folder: a/b/x.json gives a/clips.
  return controller_file.parent_path().parent_path() / "clips";
}

// Loads the clips along with the controller: any clip that cannot be found, read or parsed fails
// the whole controller, with the clip's error placed under the path of the state that names it.
AssetLoadResult load_controller_asset(const AssetSource& source) {
  if (!source.data) return {nullptr, "a state machine must be a JSON file"};
  const fs::path folder = clips_folder_for(source.file);
  // One controller names the same clip from several states; load each once.
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> loaded;
  // Borrows source, folder and the cache by reference, so it must not outlive this call; the
  // parser uses it only while running. Failures are not cached, since the first one ends the
  // parse.
  ClipLookup lookup = [&](std::string_view name,
                          std::string& error) -> std::shared_ptr<const AnimationClip> {
    // std::less<> on the map lets a string_view be looked up without building a std::string.
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    if (!plain_asset_name(name)) {
      error = "\"" + std::string(name) + "\" is not a valid clip name";
      return nullptr;
    }
    const fs::path file = folder / (std::string(name) + ".json");
    // When the source brings its own JSON reader, clips go through it and the direct disk access
    // below is skipped, along with its size cap.
    if (source.read_json) {
      std::string read_error;
      auto data = source.read_json(file, read_error);
      if (!data) {
        error = "animation clip: " + read_error;
        return nullptr;
      }
      std::string clip_error;
      auto clip = parse_animation_clip(*data, name, clip_error);
      if (!clip) {
        error = "animation clip " + file.string() + ": " + clip_error;
        return nullptr;
      }
      loaded.emplace(std::string(name), clip);
      return clip;
    }
    std::string text, why;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and gets its
    // message from the read below. The error_code form does not throw; a path whose status cannot
    // be determined is reported as a missing clip.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
      error = "no animation clip \"" + std::string(name) + "\" (" + file.string() + ")";
      return nullptr;
    }
    if (!read_regular_file(file, kMaxClipBytes, text, why)) {
      error = "animation clip " + file.string() + ": " + why;
      return nullptr;
    }
    // With exceptions turned off, malformed text yields a discarded value, which has to be tested
    // before the data is used.
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded()) {
      error = "animation clip " + file.string() + " is not valid JSON";
      return nullptr;
    }
    std::string clip_error;
    auto clip = parse_animation_clip(data, name, clip_error);
    if (!clip) {
      error = "animation clip " + file.string() + ": " + clip_error;
      return nullptr;
    }
    loaded.emplace(std::string(name), clip);
    return clip;
  };
  std::string error;
  auto controller = parse_animator_controller(*source.data, source.name, lookup, error);
  return {std::move(controller), std::move(error)};
}

// Leaves `out` untouched when the word is unknown; matching is exact and case-sensitive.
bool parse_parameter_type(std::string_view s, ParameterType& out) {
  if (s == "bool")
    out = ParameterType::Bool;
  else if (s == "float")
    out = ParameterType::Float;
  else if (s == "int")
    out = ParameterType::Int;
  else if (s == "trigger")
    out = ParameterType::Trigger;
  else
    return false;
  return true;
}

bool parse_mode(std::string_view s, ConditionMode& out) {
  if (s == "if")
    out = ConditionMode::If;
  else if (s == "if_not")
    out = ConditionMode::IfNot;
  else if (s == "greater")
    out = ConditionMode::Greater;
  else if (s == "less")
    out = ConditionMode::Less;
  else if (s == "equals")
    out = ConditionMode::Equals;
  else if (s == "not_equal")
    out = ConditionMode::NotEqual;
  else
    return false;
  return true;
}

// Decides which tests make sense for a parameter type. Exact comparison is for ints only, so
// "equals" on a float parameter is refused, and a trigger can be tested only for being set or not.
bool mode_fits(ConditionMode m, ParameterType t) {
  switch (m) {
    case ConditionMode::If:
    case ConditionMode::IfNot:
      return t == ParameterType::Bool || t == ParameterType::Trigger;
    case ConditionMode::Greater:
    case ConditionMode::Less:
      return t == ParameterType::Float || t == ParameterType::Int;
    case ConditionMode::Equals:
    case ConditionMode::NotEqual:
      return t == ParameterType::Int;
  }
  return false;
}

// Appends parameters in file order, and that position becomes the index conditions store. With
// "speed" before "fire", a condition on "fire" holds 1.
void parse_parameters(Reader& r, const nlohmann::json& data, AnimatorController& c) {
  // Indexing a const JSON object with an absent key is undefined behaviour, so contains() has to
  // come first.
  if (!data.contains("parameters")) return;
  const auto& list = data["parameters"];
  if (!r.expect_array(list, "/parameters")) return;
  for (size_t i = 0; i < list.size() && r.ok(); ++i) {
    const std::string at = child_path("/parameters", i);
    const auto& p = list[i];
    std::string name, type;
    if (!r.expect_object(p, at) || !r.only_keys(p, at, {"name", "type", "default"}) ||
        !r.string(p, at, "name", name, true) || !r.string(p, at, "type", type, true))
      return;
    AnimatorParameter param;
    if (name.empty()) {
      r.fail(child_path(at, "name"), "must not be empty");
      return;
    }
    // Conditions refer to parameters by name, so a duplicate would leave the later one out of
    // reach: the search returns the first match.
    if (c.find_parameter(std::string_view(name)) >= 0) {
      r.fail(child_path(at, "name"), "a second parameter named \"" + name + "\"");
      return;
    }
    if (!parse_parameter_type(type, param.type)) {
      r.fail(child_path(at, "type"), "\"" + type + "\" is not bool, float, int or trigger");
      return;
    }
    param.name = Name(name);
    // The JSON type expected of "default" depends on the parameter type. A wrong one is recorded
    // in the Reader; the parameter is still appended, but the loop then stops and the controller
    // is discarded.
    switch (param.type) {
      case ParameterType::Bool:
        r.boolean(p, at, "default", param.default_bool, false);
        break;
      case ParameterType::Float:
        r.number(p, at, "default", param.default_float, false);
        break;
      case ParameterType::Int:
        r.integer(p, at, "default", param.default_int, false);
        break;
      case ParameterType::Trigger:
        if (p.contains("default")) r.fail(child_path(at, "default"), "a trigger starts unset");
        break;
    }
    c.parameters.push_back(param);
  }
}

// Fills out.states in file order. Each state's own transition list stays empty here, because
// parse_transitions fills it once all the names of the layer are known.
void parse_states(Reader& r, const nlohmann::json& layer, const std::string& at, AnimatorLayer& out,
                  const ClipLookup& clips) {
  const std::string states_at = child_path(at, "states");
  if (!layer.contains("states")) {
    r.fail(states_at, "missing (a layer needs at least one state)");
    return;
  }
  const auto& states = layer["states"];
  if (!r.expect_array(states, states_at)) return;
  if (states.empty()) {
    r.fail(states_at, "a layer needs at least one state");
    return;
  }
  for (size_t i = 0; i < states.size() && r.ok(); ++i) {
    const std::string s_at = child_path(states_at, i);
    const auto& s = states[i];
    std::string name, tag, clip_name;
    AnimatorState state;
    if (!r.expect_object(s, s_at) ||
        !r.only_keys(s, s_at, {"name", "tag", "clip", "speed", "loop"}) ||
        !r.string(s, s_at, "name", name, true) || !r.string(s, s_at, "tag", tag, false) ||
        !r.string(s, s_at, "clip", clip_name, false) ||
        !r.number(s, s_at, "speed", state.speed, false))
      return;
    if (name.empty()) {
      r.fail(child_path(s_at, "name"), "must not be empty");
      return;
    }
    for (const auto& other : out.states)
      if (other.name.str() == name) {
        r.fail(child_path(s_at, "name"), "a second state named \"" + name + "\" in this layer");
        return;
      }
    // Zero is accepted; only negative speeds are refused.
    if (state.speed < 0) {
      r.fail(child_path(s_at, "speed"), "must not be negative");
      return;
    }
    state.name = Name(name);
    if (!tag.empty()) state.tag = Name(tag);
    // Tests for the key, not for an empty string: leaving "clip" out makes an empty state, while
    // "clip": "" goes to the lookup like any other name.
    if (s.contains("clip")) {
      std::string why;
      // Calling an empty std::function would throw, so a caller that passes no lookup gets the
      // general "no animation clip" message for any state with a clip.
      state.clip = clips ? clips(clip_name, why) : nullptr;
      if (!state.clip) {
        r.fail(child_path(s_at, "clip"),
               why.empty() ? "no animation clip \"" + clip_name + "\"" : why);
        return;
      }
    }
    // Must come before "loop" is read: this value stays when the key is absent, and an explicit
    // "loop" overrides it either way. A state without a clip starts from false.
    state.loop = state.clip && state.clip->wrap_mode == WrapMode::Loop;
    if (!r.boolean(s, s_at, "loop", state.loop, false)) return;
    out.states.push_back(std::move(state));
  }
}

// Returns the position of the named state, or -1. Names are unique within a layer, so the first
// match is the only one.
int state_index(const AnimatorLayer& layer, std::string_view name) {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name.str() == name) return static_cast<int>(i);
  return -1;
}

// Resolves state and parameter names to indices and files each transition under its source. Needs
// the layer's states and the controller's parameters to be complete.
void parse_transitions(Reader& r, const nlohmann::json& layer, const std::string& at,
                       AnimatorLayer& out, const AnimatorController& c) {
  if (!layer.contains("transitions")) return;
  const std::string list_at = child_path(at, "transitions");
  const auto& list = layer["transitions"];
  if (!r.expect_array(list, list_at)) return;
  for (size_t i = 0; i < list.size() && r.ok(); ++i) {
    const std::string t_at = child_path(list_at, i);
    const auto& t = list[i];
    std::string from, to;
    AnimatorTransition tr;
    if (!r.expect_object(t, t_at) ||
        !r.only_keys(t, t_at,
                     {"from", "to", "conditions", "has_exit_time", "exit_time", "duration"}) ||
        !r.string(t, t_at, "from", from, true) || !r.string(t, t_at, "to", to, true) ||
        !r.boolean(t, t_at, "has_exit_time", tr.has_exit_time, false) ||
        !r.number(t, t_at, "exit_time", tr.exit_time, false) ||
        !r.number(t, t_at, "duration", tr.duration, false))
      return;
    // "any" is compared before state names, so here it always means the any-state source.
    // state_index's -1 for an unknown name equals kAnyState, so the miss must return at once;
    // otherwise a misspelt source would become an any-state transition.
    if (from == "any") {
      tr.from = AnimatorTransition::kAnyState;
    } else if ((tr.from = state_index(out, from)) < 0) {
      r.fail(child_path(t_at, "from"), "no state \"" + from + "\" in this layer (or \"any\")");
      return;
    }
    if ((tr.to = state_index(out, to)) < 0) {
      r.fail(child_path(t_at, "to"), "no state \"" + to + "\" in this layer");
      return;
    }
    if (tr.duration < 0) {
      r.fail(child_path(t_at, "duration"), "must not be negative");
      return;
    }
    // There is no upper limit, because normalised time counts passes: 2.5 means halfway through
    // the third pass of a looping state.
    if (tr.exit_time < 0) {
      r.fail(child_path(t_at, "exit_time"), "must not be negative");
      return;
    }
    if (t.contains("conditions")) {
      const std::string conds_at = child_path(t_at, "conditions");
      const auto& conds = t["conditions"];
      if (!r.expect_array(conds, conds_at)) return;
      for (size_t k = 0; k < conds.size(); ++k) {
        const std::string c_at = child_path(conds_at, k);
        const auto& cj = conds[k];
        std::string param, mode;
        AnimatorCondition cond;
        if (!r.expect_object(cj, c_at) ||
            !r.only_keys(cj, c_at, {"parameter", "mode", "threshold"}) ||
            !r.string(cj, c_at, "parameter", param, true) ||
            !r.string(cj, c_at, "mode", mode, true) ||
            !r.number(cj, c_at, "threshold", cond.threshold, false))
          return;
        const int p = c.find_parameter(std::string_view(param));
        if (p < 0) {
          r.fail(child_path(c_at, "parameter"), "no parameter \"" + param + "\"");
          return;
        }
        if (!parse_mode(mode, cond.mode)) {
          r.fail(child_path(c_at, "mode"),
                 "\"" + mode + "\" is not if, if_not, greater, less, equals or not_equal");
          return;
        }
        // p was checked against -1 above, so it is a valid index here and fits the unsigned field
        // it is stored in below.
        const ParameterType type = c.parameters[p].type;
        if (!mode_fits(cond.mode, type)) {
          std::string why = "\"" + mode + "\" does not apply to the ";
          why += parameter_type_name(type);
          why += " parameter \"" + param + "\"";
          r.fail(child_path(c_at, "mode"), why);
          return;
        }
        cond.parameter = static_cast<uint16_t>(p);
        tr.conditions.push_back(cond);
      }
    }
    // An empty "conditions" array counts the same as none at all, so such a transition passes only
    // with has_exit_time.
    if (!tr.has_exit_time && tr.conditions.empty()) {
      r.fail(t_at, "a transition needs conditions or an exit time, or it would never end");
      return;
    }
    // Taken before the push_back, so it is the position the transition is about to get. If the
    // first goes from "idle" and the second from "any", idle's list holds 0 and the any-state list
    // holds 1. Both lists therefore keep file order.
    const auto index = static_cast<uint16_t>(out.transitions.size());
    if (tr.from == AnimatorTransition::kAnyState)
      out.any_state_transitions.push_back(index);
    else
      out.states[tr.from].transitions.push_back(index);
    out.transitions.push_back(std::move(tr));
  }
}

// Builds each layer in a local and moves it into the controller, so layer indices follow file
// order and index 0 is the base layer.
void parse_layers(Reader& r, const nlohmann::json& data, AnimatorController& c,
                  const ClipLookup& clips) {
  if (!data.contains("layers")) {
    r.fail("/layers", "missing (a state machine needs at least one layer)");
    return;
  }
  const auto& layers = data["layers"];
  if (!r.expect_array(layers, "/layers")) return;
  if (layers.empty()) {
    r.fail("/layers", "a state machine needs at least one layer");
    return;
  }
  for (size_t i = 0; i < layers.size() && r.ok(); ++i) {
    const std::string at = child_path("/layers", i);
    const auto& l = layers[i];
    AnimatorLayer layer;
    std::string default_state;
    if (!r.expect_object(l, at) ||
        !r.only_keys(l, at, {"name", "weight", "mask", "default_state", "states", "transitions"}) ||
        !r.string(l, at, "name", layer.name, false) ||
        !r.number(l, at, "weight", layer.weight, false) ||
        !r.string(l, at, "default_state", default_state, false))
      return;
    if (layer.weight < 0 || layer.weight > 1) {
      r.fail(child_path(at, "weight"), "must be within 0 to 1");
      return;
    }
    // A base layer without "weight" passes, because the field starts at 1; only an explicit
    // different value is refused.
    if (i == 0 && layer.weight != 1) {
      r.fail(child_path(at, "weight"), "the base layer's weight is always 1");
      return;
    }
    // All bones are on unless "mask" is present; then the array starts cleared and only the listed
    // bones are set. An empty "mask" thus drives no bone, and naming a bone twice changes nothing.
    layer.mask.fill(true);
    if (l.contains("mask")) {
      const std::string mask_at = child_path(at, "mask");
      const auto& mask = l["mask"];
      if (!r.expect_array(mask, mask_at)) return;
      layer.mask.fill(false);
      for (size_t k = 0; k < mask.size(); ++k) {
        // get<std::string>() throws on a non-string, so the type is tested first, and both a wrong
        // type and an unknown name end in the same error.
        const auto bone =
            mask[k].is_string() ? bone_from_name(mask[k].get<std::string>()) : std::nullopt;
        if (!bone) {
          r.fail(child_path(mask_at, k), "not a bone name");
          return;
        }
        layer.mask[static_cast<size_t>(*bone)] = true;
      }
    }
    // States come first since both default_state and the transitions are looked up among them; the
    // check after it keeps those lookups off a partly filled list.
    parse_states(r, l, at, layer, clips);
    if (!r.ok()) return;
    // When the key is absent or empty, default_state keeps its initial 0, the first state in the
    // file. The -1 of a failed lookup is written to the layer, but the layer is dropped on return.
    if (!default_state.empty() && (layer.default_state = state_index(layer, default_state)) < 0) {
      r.fail(child_path(at, "default_state"), "no state \"" + default_state + "\" in this layer");
      return;
    }
    // No check is needed afterwards: on failure the layer is still appended, the loop condition
    // ends the loop, and the caller discards the controller.
    parse_transitions(r, l, at, layer, c);
    c.layers.push_back(std::move(layer));
  }
}

}  // namespace

CORVANE_REGISTER_ASSET_KIND(state_machine, AnimatorController::kAssetKind, "animation/controllers",
                            ".json", &load_controller_asset);

std::string_view parameter_type_name(ParameterType t) {
  switch (t) {
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Float:
      return "float";
    case ParameterType::Int:
      return "int";
    case ParameterType::Trigger:
      return "trigger";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// Compares Name values, where the overload below compares the text. Both scan in order, and the
// index returned is the one conditions store.
int AnimatorController::find_parameter(Name name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::find_parameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name.str() == name) return static_cast<int>(i);
  return -1;
}

// Accepts any layer number: one out of range gives -1, the same answer as an unknown state, so
// callers cannot tell the two apart.
int AnimatorController::find_state(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  return state_index(layers[layer], name);
}

std::shared_ptr<const AnimatorController> parse_animator_controller(const nlohmann::json& data,
                                                                    std::string_view asset_name,
                                                                    const ClipLookup& clips,
                                                                    std::string& error) {
  Reader r;
  auto c = std::make_shared<AnimatorController>();
  c->set_asset_name(std::string(asset_name));
  // The top level must be an object before its keys are checked, and an unknown key fails the
  // load. The parse functions rely on this when they call contains() on the data.
  if (r.expect_object(data, "") && r.only_keys(data, "", {"parameters", "layers"})) {
    parse_parameters(r, data, *c);
    if (r.ok()) parse_layers(r, data, *c, clips);
  }
  if (!r.ok()) {
    error = r.error();
    return nullptr;
  }
  // Clears any text left from an earlier call, so a non-empty error goes only with a null result.
  error.clear();
  return c;
}

}  // namespace corvane
