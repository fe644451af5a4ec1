/*
 * Converts between input script JSON and InputScript. Loading runs from load_input_script to
 * parse_input_script, which gives each entry of "events" to an EventReader and the optional
 * "frame_times" and "recorded" to parsers of their own; the first error ends the parse and no
 * partial script comes back. input_script_json goes the other way and leaves out optional values
 * that are not set. FrameTimes keeps its run list, run ends and total in step, so a frame's time
 * step can be found by binary search.
 */
#include "app/headless/input_script.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/scenes/content.h"

namespace corvane::app {

namespace {

using json = nlohmann::json;

// Checks one JSON event and fills a ScriptEvent from it. When read returns false, error() has the
// message and the ScriptEvent may be partly filled, so the caller must drop it.
class EventReader {
 public:
  EventReader(const json& e, size_t index)
      : e_(e), prefix_("events[" + std::to_string(index) + "]") {}

  // Keeps the first message only, so a helper's precise error survives a caller that fails again
  // with a general one. It returns false so that a check can end in "return fail(...)".
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = prefix_ + ": " + what;
    return false;
  }
  const std::string& error() const { return error_; }

  // The value is stored before the finite check, so on false "out" may hold an unusable number.
  bool number(const json& v, const char* what, double& out) {
    if (!v.is_number()) return fail(std::string("\"") + what + "\" must be a number");
    out = v.get<double>();
    if (!std::isfinite(out)) return fail(std::string("\"") + what + "\" must be finite");
    return true;
  }
  bool point(const json& v, const char* what, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !fits_float(v[0]) || !fits_float(v[1]))
      return fail(std::string("\"") + what + "\" must be [x, y]");
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }
  // The integer test comes first because get<int64_t> throws on a string or an object. It also
  // refuses 1.0, which JSON stores as a float.
  bool finger(const json& v, int& out) {
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 9)
      return fail("\"finger\" must be an integer 0 to 9");
    out = v.get<int>();
    return true;
  }
  // Zero passes, and means no delay or spread.
  bool seconds(const json& v, const char* what, double& out) {
    if (!number(v, what, out)) return false;
    if (out < 0) return fail(std::string("\"") + what + "\" must not be negative");
    return true;
  }

  // Works in stages: find the single action, read the time, read the fields of that action, then
  // refuse keys left over. Each branch extends "allowed" with the keys it understands, and some
  // finish early through check_keys.
  bool read(ScriptEvent& ev) {
    if (!e_.is_object()) return fail("must be a JSON object");
    static const char* kActions[] = {"touch", "press", "hold",   "key",
                                     "drag",  "mouse", "screen", "pad"};
    const char* action = nullptr;
    // Goes on after a match so that a second action is caught: an event with "touch" and "key"
    // fails with both names in the message.
    for (const char* a : kActions) {
      if (!e_.contains(a)) continue;
      if (action) return fail(std::string("has both \"") + action + "\" and \"" + a + "\"");
      action = a;
    }
    if (!action)
      return fail(
          "needs one of \"touch\", \"press\", \"hold\", \"key\", \"drag\", \"mouse\", "
          "\"screen\", \"pad\"");
    // The two tests are equal when both keys are there and when neither is, so one comparison
    // refuses both cases.
    if (e_.contains("at") == e_.contains("frame"))
      return fail("needs exactly one of \"at\", \"frame\"");
    if (e_.contains("at")) {
      double at = 0;
      // Read into a plain double first, so the optional is set only by a value that passed.
      if (!seconds(e_["at"], "at", at)) return false;
      ev.at = at;
    } else {
      const json& f = e_["frame"];
      if (!f.is_number_integer() || f.get<int64_t>() < 0)
        return fail("\"frame\" must be an integer 0 or more");
      ev.frame = f.get<int64_t>();
    }
    std::string a = action;
    // Listing both time keys is harmless, as an event holding both has already been refused.
    std::vector<const char*> allowed = {"at", "frame", action};
    if (a == "touch") {
      ev.kind = ScriptEvent::Kind::Touch;
      allowed.insert(allowed.end(), {"x", "y", "finger"});
      const json& p = e_["touch"];
      // A value that is not a string matches no phase below and ends in the same error as an
      // unknown word.
      std::string phase = p.is_string() ? p.get<std::string>() : "";
      if (phase == "began")
        ev.phase = TouchPhase::Began;
      else if (phase == "moved")
        ev.phase = TouchPhase::Moved;
      else if (phase == "ended")
        ev.phase = TouchPhase::Ended;
      else if (phase == "canceled")
        ev.phase = TouchPhase::Canceled;
      else
        return fail("\"touch\" must be began, moved, ended or canceled");
      // A cancel has no position. The list is replaced, not extended, so "x" or "y" on a canceled
      // touch is refused as an unknown key.
      if (ev.phase == TouchPhase::Canceled) {
        if (e_.contains("finger") && !finger(e_["finger"], ev.finger)) return false;
        allowed = {"at", "frame", "touch", "finger"};
        return check_keys(allowed, a);
      }
      double x = 0, y = 0;
      if (!e_.contains("x") || !e_.contains("y")) return fail("a touch needs \"x\" and \"y\"");
      if (!number(e_["x"], "x", x) || !number(e_["y"], "y", y)) return false;
      // A finite double can still be too large for a float, so this has to come before the casts.
      if (!fits_float(e_["x"]) || !fits_float(e_["y"]))
        return fail("\"x\" and \"y\" must be screen points");
      ev.position = {static_cast<float>(x), static_cast<float>(y)};
      if (e_.contains("finger") && !finger(e_["finger"], ev.finger)) return false;
    } else if (a == "press" || a == "hold") {
      ev.kind = a == "press" ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Hold;
      allowed.push_back("finger");
      if (a == "hold") allowed.push_back("for");
      const json& p = e_[action];
      // Only the form is checked here: a path to an object that does not exist still parses.
      if (!p.is_string() || p.get<std::string>().empty())
        return fail("\"" + a + "\" must be an object path such as \"HUD/play_panel/fire_button\"");
      ev.path = p.get<std::string>();
      if (a == "hold") {
        if (!e_.contains("for")) return fail("a hold needs \"for\" (seconds)");
        if (!seconds(e_["for"], "for", ev.duration)) return false;
      }
      if (e_.contains("finger") && !finger(e_["finger"], ev.finger)) return false;
    } else if (a == "key") {
      ev.kind = ScriptEvent::Kind::Key;
      allowed.insert(allowed.end(), {"down", "for"});
      const json& k = e_["key"];
      // Both a value that is not a string and an unknown name give nullopt, so one error covers
      // them.
      auto key = k.is_string() ? key_from_name(k.get<std::string>()) : std::nullopt;
      if (!key) return fail("unknown key name " + json_excerpt(k));
      ev.key = *key;
      if (e_.contains("down")) {
        if (!e_["down"].is_boolean()) return fail("\"down\" must be true or false");
        ev.down = e_["down"].get<bool>();
      }
      if (e_.contains("for")) {
        // Needs the final value of "down", so "down" is read first. It defaults to true, so
        // {"key": "R", "for": 0.1} is valid, while adding "down": false makes it fail.
        if (!ev.down) return fail("\"for\" goes with a key going down");
        if (!seconds(e_["for"], "for", ev.duration)) return false;
      }
    } else if (a == "pad") {
      ev.kind = ScriptEvent::Kind::Pad;
      const json& p = e_["pad"];
      const std::string name = p.is_string() ? p.get<std::string>() : "";
      // "value" alone decides between axis and button. {"pad": "RightX", "value": 0.6} looks the
      // name up among the axes; without "value" the same name is looked up among the buttons.
      if (e_.contains("value")) {
        allowed.push_back("value");
        auto axis = pad_axis_from_name(name);
        if (!axis) return fail("unknown controller axis " + json_excerpt(p));
        ev.axis = true;
        ev.pad_axis = *axis;
        double v = 0;
        if (!number(e_["value"], "value", v)) return false;
        const bool trigger = *axis == PadAxis::LeftTrigger || *axis == PadAxis::RightTrigger;
        // Triggers go from 0 to 1 and the other axes from -1 to 1, so -0.5 is refused for
        // LeftTrigger but accepted for LeftX.
        if (v < (trigger ? 0 : -1) || v > 1)
          return fail(std::string("\"value\" must be ") + (trigger ? "0" : "-1") + " to 1");
        ev.position = {static_cast<float>(v), 0};
        // Leaves before "down" and "for" are allowed, so an axis event with either is refused.
        return check_keys(allowed, a);
      }
      allowed.insert(allowed.end(), {"down", "for"});
      auto button = pad_button_from_name(name);
      if (!button) return fail("unknown controller button " + json_excerpt(p));
      ev.pad_button = *button;
      if (e_.contains("down")) {
        if (!e_["down"].is_boolean()) return fail("\"down\" must be true or false");
        ev.down = e_["down"].get<bool>();
      }
      if (e_.contains("for")) {
        if (!ev.down) return fail("\"for\" goes with a button going down");
        if (!seconds(e_["for"], "for", ev.duration)) return false;
      }
    } else if (a == "mouse") {
      ev.kind = ScriptEvent::Kind::Mouse;
      const json& m = e_["mouse"];
      const std::string what = m.is_string() ? m.get<std::string>() : "";
      if (what == "motion") {
        ev.motion = true;
        allowed.insert(allowed.end(), {"dx", "dy", "over"});
        double dx = 0, dy = 0;
        if (!e_.contains("dx") || !e_.contains("dy"))
          return fail("a mouse motion needs \"dx\" and \"dy\"");
        if (!number(e_["dx"], "dx", dx) || !number(e_["dy"], "dy", dy)) return false;
        if (!fits_float(e_["dx"]) || !fits_float(e_["dy"]))
          return fail("\"dx\" and \"dy\" must be pixels");
        ev.position = {static_cast<float>(dx), static_cast<float>(dy)};
        // Without "over" the duration stays 0 and the movement is not spread.
        if (e_.contains("over") && !seconds(e_["over"], "over", ev.duration)) return false;
        return check_keys(allowed, a);
      }
      if (what == "wheel") {
        ev.wheel = true;
        allowed.push_back("clicks");
        double clicks = 0;
        if (!e_.contains("clicks")) return fail("a mouse wheel needs \"clicks\"");
        if (!number(e_["clicks"], "clicks", clicks)) return false;
        // The limit is on the size of the number, so -3 and 3 both pass and the sign is kept in
        // position.y.
        if (!fits_float(e_["clicks"]) || std::fabs(clicks) > 1000)
          return fail("\"clicks\" must be -1000 to 1000");
        ev.position = {0, static_cast<float>(clicks)};
        return check_keys(allowed, a);
      }
      allowed.insert(allowed.end(), {"button", "x", "y"});
      if (what != "down" && what != "up" && what != "move")
        return fail("\"mouse\" must be down, up, move, motion or wheel");
      // An "up" is stored as neither move nor down; input_script_json relies on this to pick the
      // word again.
      ev.move = what == "move";
      ev.down = what == "down";
      if (!ev.move) {
        // A missing button counts as 0. The conditional yields a temporary, which lives as long as
        // the reference bound to it.
        const json& b = e_.contains("button") ? e_["button"] : json(0);
        if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 4)
          return fail("\"button\" must be an integer 0 to 4");
        ev.button = b.get<int>();
      }
      double x = 0, y = 0;
      if (!e_.contains("x") || !e_.contains("y"))
        return fail("a mouse event needs \"x\" and \"y\"");
      if (!number(e_["x"], "x", x) || !number(e_["y"], "y", y)) return false;
      ev.position = {static_cast<float>(x), static_cast<float>(y)};
    } else if (a == "screen") {
      ev.kind = ScriptEvent::Kind::Screen;
      // When point fails, its message is already stored and stands; the one below shows only for a
      // size out of range, such as [0.5, 720].
      if (!point(e_["screen"], "screen", ev.position) || !(ev.position.x >= 1) ||
          !(ev.position.y >= 1) || ev.position.x > 16384 || ev.position.y > 16384)
        return fail("\"screen\" must be [width, height] in pixels, 1 to 16384");
    } else {
      // The action came from kActions, so only "drag" is left here. A new action needs its own
      // branch above.
      ev.kind = ScriptEvent::Kind::Drag;
      const json& d = e_["drag"];
      if (!d.is_object())
        return fail("\"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"over\": s}");
      // check_keys sees only the event's top level, so the keys inside the drag object are checked
      // here. "finger" belongs inside it too: beside "drag" it is refused.
      for (const auto& [key, value] : d.items()) {
        (void)value;
        if (key != "from" && key != "to" && key != "over" && key != "finger")
          return fail("unknown key \"drag." + excerpt(key) + "\"");
      }
      if (!d.contains("from") || !d.contains("to")) return fail("a drag needs \"from\" and \"to\"");
      if (!point(d["from"], "from", ev.from) || !point(d["to"], "to", ev.to)) return false;
      if (d.contains("over") && !seconds(d["over"], "over", ev.duration)) return false;
      if (d.contains("finger") && !finger(d["finger"], ev.finger)) return false;
    }
    return check_keys(allowed, a);
  }

  // Called once the values have been read, so a bad value is reported before a stray key. The
  // comparison is of text, since one side is a std::string.
  bool check_keys(const std::vector<const char*>& allowed, const std::string& a) {
    for (const auto& [key, value] : e_.items()) {
      (void)value;
      bool known = false;
      for (const char* k : allowed) known = known || key == k;
      if (!known) return fail("unknown key \"" + excerpt(key) + "\" for a " + a + " event");
    }
    return true;
  }

 private:
  // A reference, not a copy: the parsed document must outlive the reader.
  const json& e_;
  std::string prefix_;
  std::string error_;
};

}  // namespace

namespace {

// A run of this many frames at most, so a bad file cannot ask for endless memory.
constexpr int64_t kMaxRecordedFrames = 100'000'000;

// Appends each run as it passes, so on failure "out" may hold the earlier ones; the caller then
// drops the whole script. Neighbors with the same step merge: [[2, 0.02], [3, 0.02]] becomes one
// run of 5 frames.
bool parse_frame_times(const json& v, FrameTimes& out, std::string& error) {
  if (!v.is_array()) {
    error = "\"frame_times\" must be a list of [frames, seconds]";
    return false;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    const json& run = v[i];
    const std::string at = "frame_times[" + std::to_string(i) + "]";
    if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_number()) {
      error = at + ": expected [frames, seconds]";
      return false;
    }
    const int64_t n = run[0].get<int64_t>();
    const double dt = run[1].get<double>();
    // size() counts frames, not runs, so the limit is on the total: with 99,999,999 frames held, a
    // run of 1 fits and a run of 2 fails.
    if (n < 1 || static_cast<int64_t>(out.size()) + n > kMaxRecordedFrames) {
      error = at + ": the frame count must be 1 or more, and all of them at most " +
              std::to_string(kMaxRecordedFrames);
      return false;
    }
    if (!std::isfinite(dt) || dt < 0 || dt > 1) {
      error = at + ": the time step must be 0 to 1 seconds";
      return false;
    }
    out.append(n, static_cast<float>(dt));
  }
  return true;
}

}  // namespace

// Appending 3 frames of step a, 2 more of a and then 1 of b gives runs of 5 and 1, ends of 5 and
// 6, and a total of 6. runs_ and ends_ must keep the same length, as at() uses an index from one
// in the other.
void FrameTimes::append(int64_t frames, float seconds) {
  if (frames <= 0) return;
  // Bit for bit, so a step of -0 stays apart from one of 0, as it would frame by frame.
  if (!runs_.empty() &&
      std::bit_cast<uint32_t>(runs_.back().seconds) == std::bit_cast<uint32_t>(seconds)) {
    runs_.back().frames += frames;
    ends_.back() += frames;
  } else {
    runs_.push_back({frames, seconds});
    ends_.push_back(total_ + frames);
  }
  total_ += frames;
}

float FrameTimes::at(int64_t frame, float fallback) const {
  if (frame < 1 || frame > total_) return fallback;
  // Finds the first run whose last frame is not before this one: with ends 5 and 6, frame 5 is in
  // run 0 and frame 6 in run 1. The range check above ensures that there is one.
  const auto it = std::lower_bound(ends_.begin(), ends_.end(), frame);
  return runs_[static_cast<size_t>(it - ends_.begin())].seconds;
}

// True when there are no runs. It compares by value, so steps of 0 and -0 count as equal here
// though append keeps them apart.
bool FrameTimes::all_equal(float seconds) const {
  return std::all_of(runs_.begin(), runs_.end(),
                     [seconds](const Run& r) { return r.seconds == seconds; });
}

namespace {

// Each branch tests name, type and range together, so a known key with a bad value falls through
// to the last branch. Keys that are absent leave their defaults.
bool parse_recorded(const json& v, RecordedRun& out, std::string& error) {
  if (!v.is_object()) {
    error = "\"recorded\" must be an object";
    return false;
  }
  for (const auto& [key, value] : v.items()) {
    const std::string at = "recorded." + key;
    // The JSON parser stores integers of 0 or more as unsigned, so this refuses negative seeds yet
    // takes the full 64-bit range.
    if (key == "seed" && value.is_number_unsigned()) {
      out.seed = value.get<uint64_t>();
    } else if (key == "level" && value.is_number_integer() && value.get<int64_t>() >= 1 &&
               value.get<int64_t>() <= 1'000'000) {
      out.level = value.get<int>();
    } else if ((key == "scene" || key == "platform") && value.is_string()) {
      (key == "scene" ? out.scene : out.platform) = value.get<std::string>();
    } else if (key == "size" && value.is_array() && value.size() == 2 &&
               value[0].is_number_integer() && value[1].is_number_integer() &&
               value[0].get<int64_t>() >= 160 && value[1].get<int64_t>() >= 120 &&
               value[0].get<int64_t>() <= 16384 && value[1].get<int64_t>() <= 16384) {
      out.size = Vec2{value[0].get<float>(), value[1].get<float>()};
    } else if (key == "autoplay" && value.is_boolean()) {
      out.autoplay = value.get<bool>();
    } else if (key == "prefs" && value.is_object()) {
      // Kept as it is; the entries inside are not checked here.
      out.prefs = value;
    } else {
      // Chooses between two messages: "level": 0 is reported as a wrong type or range, a
      // misspelled name as an unknown key. A key added above must be added here as well.
      error = key == "seed" || key == "level" || key == "scene" || key == "platform" ||
                      key == "size" || key == "autoplay" || key == "prefs"
                  ? at + " has the wrong type or range"
                  : "unknown key \"" + at + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<InputScript> parse_input_script(const json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
    error = "expected {\"events\": [...]}";
    return std::nullopt;
  }
  InputScript script;
  for (const auto& [key, value] : doc.items()) {
    // Read after the loop, so an error in the other keys is reported before one in an event.
    if (key == "events") continue;
    if (key == "frame_times") {
      if (!parse_frame_times(value, script.frame_times, error)) return std::nullopt;
    } else if (key == "recorded") {
      // Set before parsing, so an empty "recorded" object still counts as present, with default
      // values.
      script.recorded.emplace();
      if (!parse_recorded(value, *script.recorded, error)) return std::nullopt;
    } else {
      error = "unknown key \"" + excerpt(key) +
              "\" (\"events\", \"frame_times\" and \"recorded\" are allowed)";
      return std::nullopt;
    }
  }
  const json& events = doc["events"];
  script.events.reserve(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EventReader reader(events[i], i);
    ScriptEvent ev;
    if (!reader.read(ev)) {
      error = reader.error();
      return std::nullopt;
    }
    script.events.push_back(ev);
  }
  return script;
}

json input_script_json(const InputScript& script) {
  json doc = json::object();
  if (const RecordedRun* r = script.recorded ? &*script.recorded : nullptr) {
    json rec = json::object();
    if (r->seed) rec["seed"] = *r->seed;
    if (r->level) rec["level"] = *r->level;
    if (!r->scene.empty()) rec["scene"] = r->scene;
    if (!r->platform.empty()) rec["platform"] = r->platform;
    // Written as integers because parse_recorded refuses a size with fractions or in float form.
    if (r->size) rec["size"] = {static_cast<int>(r->size->x), static_cast<int>(r->size->y)};
    rec["autoplay"] = r->autoplay;
    if (r->prefs) rec["prefs"] = *r->prefs;
    doc["recorded"] = std::move(rec);
  }
  json times = json::array();
  const auto& runs = script.frame_times.runs();
  // Advances by whole groups: i jumps to j, the first run with a different step. Runs of 2 frames
  // at 0 and 3 at -0 are written as the single entry [5, 0.0].
  for (size_t i = 0; i < runs.size();) {
    // Steps that compare equal share a run, as they always have in the file.
    int64_t frames = 0;
    size_t j = i;
    for (; j < runs.size() && runs[j].seconds == runs[i].seconds; ++j) frames += runs[j].frames;
    times.push_back({frames, runs[i].seconds});
    i = j;
  }
  if (!times.empty()) doc["frame_times"] = std::move(times);
  json events = json::array();
  for (const ScriptEvent& e : script.events) {
    json j = json::object();
    // Writes one time key in each case, as the parser demands; an event with neither set gets "at"
    // 0.
    if (e.frame)
      j["frame"] = *e.frame;
    else
      j["at"] = e.at.value_or(0);
    auto xy = [&] {
      j["x"] = e.position.x;
      j["y"] = e.position.y;
    };
    switch (e.kind) {
      case ScriptEvent::Kind::Touch: {
        // Indexed by the enum's number, so the order must follow TouchPhase. Index 2 has no word
        // of its own in the format and becomes "moved", as does a number past the end.
        static constexpr const char* kPhases[] = {"began", "moved", "moved", "ended", "canceled"};
        const auto phase = static_cast<size_t>(e.phase);
        j["touch"] = phase < std::size(kPhases) ? kPhases[phase] : "moved";
        // The parser refuses "x" and "y" on a canceled touch, so they must be left out.
        if (e.phase != TouchPhase::Canceled) xy();
        j["finger"] = e.finger;
        break;
      }
      case ScriptEvent::Kind::Key:
        j["key"] = std::string(key_name(e.key));
        j["down"] = e.down;
        if (e.duration > 0) j["for"] = e.duration;
        break;
      case ScriptEvent::Kind::Mouse:
        // Motion and wheel are tested before the plain words, because they use "position" for a
        // movement or clicks and not for a place.
        if (e.motion) {
          j["mouse"] = "motion";
          j["dx"] = e.position.x;
          j["dy"] = e.position.y;
          if (e.duration > 0) j["over"] = e.duration;
          break;
        }
        if (e.wheel) {
          j["mouse"] = "wheel";
          j["clicks"] = e.position.y;
          break;
        }
        j["mouse"] = e.move ? "move" : (e.down ? "down" : "up");
        if (!e.move) j["button"] = e.button;
        xy();
        break;
      case ScriptEvent::Kind::Screen:
        j["screen"] = {e.position.x, e.position.y};
        break;
      case ScriptEvent::Kind::Pad:
        if (e.axis) {
          j["pad"] = std::string(pad_axis_name(e.pad_axis));
          j["value"] = e.position.x;
          break;
        }
        j["pad"] = std::string(pad_button_name(e.pad_button));
        j["down"] = e.down;
        if (e.duration > 0) j["for"] = e.duration;
        break;
      case ScriptEvent::Kind::Press:
      case ScriptEvent::Kind::Hold:
        j[e.kind == ScriptEvent::Kind::Press ? "press" : "hold"] = e.path;
        // Written even when 0, since a hold without "for" does not parse.
        if (e.kind == ScriptEvent::Kind::Hold) j["for"] = e.duration;
        j["finger"] = e.finger;
        break;
      case ScriptEvent::Kind::Drag:
        // The JSON library makes an object from a list of pairs that start with a string, and an
        // array from {x, y}, which starts with a number.
        j["drag"] = {{"from", {e.from.x, e.from.y}},
                     {"to", {e.to.x, e.to.y}},
                     {"over", e.duration},
                     {"finger", e.finger}};
        break;
    }
    events.push_back(std::move(j));
  }
  doc["events"] = std::move(events);
  return doc;
}

// Errors from the read are passed on as they come, while the parser does not know the file, so its
// name is put in front here.
std::optional<InputScript> load_input_script(const std::filesystem::path& file,
                                             std::string& error) {
  JsonFile read = read_json_file(file, file.string(), JsonKind::Script);
  if (!read.ok()) {
    error = read.error.text();
    return std::nullopt;
  }
  std::string why;
  auto script = parse_input_script(*read.json, why);
  if (!script) error = file.string() + ": " + why;
  return script;
}

}  // namespace corvane::app
