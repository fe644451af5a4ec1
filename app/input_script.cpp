/*
 * Turns a JSON document into a list of input events and refuses keys it does not know.
 * load_input_script reads the file and passes the document to parse_input_script, which checks the
 * top level and runs one EventReader per event. The first problem ends the parse: its message
 * gains the event's index and then the file name on the way up, and no partial script is returned.
 * Events keep the document's order; nothing is sorted here.
 */
#include "app/input_script.h"

#include <cmath>

#include "engine/scenes/content.h"

namespace corvane::app {

namespace {

using json = nlohmann::json;

// Reads one event. Call read once, and error only after it returned false. The helpers share one
// pattern: they return true with out filled, or false through fail.
class EventReader {
 public:
  EventReader(const json& e, size_t index)
      : e_(e), prefix_("events[" + std::to_string(index) + "]") {}

  // Returns false so that callers can write "return fail(...)". The first message is kept and
  // later ones are ignored.
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = prefix_ + ": " + what;
    return false;
  }
  const std::string& error() const { return error_; }

  // Accepts integers and fractions alike. out is assigned before the finite check, so use it only
  // when this returns true.
  bool number(const json& v, const char* what, double& out) {
    if (!v.is_number()) return fail(std::string("\"") + what + "\" must be a number");
    out = v.get<double>();
    if (!std::isfinite(out)) return fail(std::string("\"") + what + "\" must be finite");
    return true;
  }
  bool point(const json& v, const char* what, Vec2& out) {
    // The size is tested before the elements are touched, because indexing past the end of a const
    // array is undefined.
    if (!v.is_array() || v.size() != 2 || !fits_float(v[0]) || !fits_float(v[1]))
      return fail(std::string("\"") + what + "\" must be [x, y]");
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }
  bool finger(const json& v, int& out) {
    // The range is checked as 64-bit before narrowing to int, so a huge number cannot wrap into 0
    // to 9. A value such as 1.0 is refused because it is not stored as an integer.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 9)
      return fail("\"finger\" must be an integer 0 to 9");
    out = v.get<int>();
    return true;
  }
  bool seconds(const json& v, const char* what, double& out) {
    if (!number(v, what, out)) return false;
    if (out < 0) return fail(std::string("\"") + what + "\" must not be negative");
    return true;
  }

  // Finds the action, then the time, then the action's own fields, and looks for unknown keys
  // last. On failure ev may be half filled and must be discarded. Indexing a const object needs
  // the key to exist, so each lookup comes after a contains check.
  bool read(ScriptEvent& ev) {
    if (!e_.is_object()) return fail("must be a JSON object");
    static const char* kActions[] = {"touch", "press", "hold", "key", "drag"};
    const char* action = nullptr;
    // Goes through the whole list even after a match, so an event with "press" and "key" is
    // reported as having both.
    for (const char* a : kActions) {
      if (!e_.contains(a)) continue;
      if (action) return fail(std::string("has both \"") + action + "\" and \"" + a + "\"");
      action = a;
    }
    if (!action) return fail("needs one of \"touch\", \"press\", \"hold\", \"key\", \"drag\"");
    // The two tests are equal when both keys are present or both are missing, and either case is
    // an error.
    if (e_.contains("at") == e_.contains("frame"))
      return fail("needs exactly one of \"at\", \"frame\"");
    if (e_.contains("at")) {
      double at = 0;
      if (!seconds(e_["at"], "at", at)) return false;
      ev.at = at;
    } else {
      const json& f = e_["frame"];
      if (!f.is_number_integer() || f.get<int64_t>() < 0)
        return fail("\"frame\" must be an integer 0 or more");
      ev.frame = f.get<int64_t>();
    }
    std::string a = action;
    // Each branch below adds the keys its action takes; the loop at the end refuses the rest.
    std::vector<const char*> allowed = {"at", "frame", action};
    if (a == "touch") {
      ev.kind = ScriptEvent::Kind::Touch;
      allowed.insert(allowed.end(), {"x", "y", "finger"});
      const json& p = e_["touch"];
      // A phase that is not a string becomes empty text and so ends in the error below.
      std::string phase = p.is_string() ? p.get<std::string>() : "";
      if (phase == "began")
        ev.phase = TouchPhase::Began;
      else if (phase == "moved")
        ev.phase = TouchPhase::Moved;
      else if (phase == "ended")
        ev.phase = TouchPhase::Ended;
      else
        return fail("\"touch\" must be began, moved or ended");
      double x = 0, y = 0;
      if (!e_.contains("x") || !e_.contains("y")) return fail("a touch needs \"x\" and \"y\"");
      if (!number(e_["x"], "x", x) || !number(e_["y"], "y", y)) return false;
      // Tested after number, so a value that is not a number gets the more exact message. It
      // guards the narrowing to float on the next line.
      if (!fits_float(e_["x"]) || !fits_float(e_["y"])) return fail("\"x\" and \"y\" must be screen points");
      ev.position = {static_cast<float>(x), static_cast<float>(y)};
      if (e_.contains("finger") && !finger(e_["finger"], ev.finger)) return false;
    } else if (a == "press" || a == "hold") {
      ev.kind = a == "press" ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Hold;
      allowed.push_back("finger");
      // "for" is allowed for a hold alone, so a press that carries it fails as an unknown key.
      if (a == "hold") allowed.push_back("for");
      const json& p = e_[action];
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
      auto key = k.is_string() ? key_from_name(k.get<std::string>()) : std::nullopt;
      if (!key) return fail("unknown key name " + json_excerpt(k));
      ev.key = *key;
      // "down" is read before "for" because a duration is accepted only for a key going down:
      // "down": false together with "for": 1 is an error.
      if (e_.contains("down")) {
        if (!e_["down"].is_boolean()) return fail("\"down\" must be true or false");
        ev.down = e_["down"].get<bool>();
      }
      if (e_.contains("for")) {
        if (!ev.down) return fail("\"for\" goes with a key going down");
        if (!seconds(e_["for"], "for", ev.duration)) return false;
      }
    } else {
      ev.kind = ScriptEvent::Kind::Drag;
      const json& d = e_["drag"];
      if (!d.is_object())
        return fail("\"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"over\": s}");
      // The closing loop sees only the event's outer keys, so the keys inside "drag" are checked
      // here. "finger" belongs inside as well; next to "drag" it is refused.
      for (const auto& [key, value] : d.items()) {
        (void)value;
        if (key != "from" && key != "to" && key != "over" && key != "finger")
          return fail("unknown key \"drag." + excerpt(key) + "\"");
      }
      if (!d.contains("from") || !d.contains("to")) return fail("a drag needs \"from\" and \"to\"");
      if (!point(d["from"], "from", ev.from) || !point(d["to"], "to", ev.to)) return false;
      // Without "over" the duration keeps the default from ScriptEvent.
      if (d.contains("over") && !seconds(d["over"], "over", ev.duration)) return false;
      if (d.contains("finger") && !finger(d["finger"], ev.finger)) return false;
    }
    // Catches misspelt or misplaced keys that would otherwise be silently ignored: a press with
    // "x" fails with unknown key "x" for a press event.
    for (const auto& [key, value] : e_.items()) {
      (void)value;
      bool known = false;
      for (const char* k : allowed) known = known || key == k;
      if (!known) return fail("unknown key \"" + excerpt(key) + "\" for a " + a + " event");
    }
    return true;
  }

 private:
  // A reference, not a copy: the document has to outlive the reader.
  const json& e_;
  std::string prefix_;
  std::string error_;
};

}  // namespace

// An empty "events" array is valid and gives a script without events. error is written only on
// failure.
std::optional<InputScript> parse_input_script(const json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
    error = "expected {\"events\": [...]}";
    return std::nullopt;
  }
  for (const auto& [key, value] : doc.items()) {
    (void)value;
    if (key != "events") {
      error = "unknown key \"" + excerpt(key) + "\" (only \"events\" is allowed)";
      return std::nullopt;
    }
  }
  InputScript script;
  const json& events = doc["events"];
  script.events.reserve(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    // The index counts from 0, so a problem in the second event is reported under events[1].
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

std::optional<InputScript> load_input_script(const std::filesystem::path& file,
                                             std::string& error) {
  JsonFile read = read_json_file(file, file.string(), JsonKind::Script);
  if (!read.ok()) {
    error = read.error.text();
    return std::nullopt;
  }
  // Collected separately so that the file name can be put in front. A read error above is passed
  // on as it is, since read_json_file was already given the name.
  std::string why;
  auto script = parse_input_script(*read.json, why);
  if (!script) error = file.string() + ": " + why;
  return script;
}

}  // namespace corvane::app
