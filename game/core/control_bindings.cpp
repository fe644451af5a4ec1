/*
 * Keeps two tables indexed by action, one of desktop controls and one of controller buttons, and
 * turns them into input answers. Names are the bridge to storage: load() starts from the defaults,
 * lays the stored names over them and then looks for clashes, while save() writes just what
 * differs from the defaults. The bind functions refuse a control another action holds. held(),
 * pressed() and released() look the action up in both tables and ask Input about this frame.
 */
#include "game/core/control_bindings.h"

#include <cctype>

#include "engine/runtime/log.h"
#include "game/core/prefs.h"

namespace corvane::game {

namespace {

// Indexed by the Action value, so the order must follow the enum. The names are also the suffixes
// of the stored keys; after changing one, choices saved under the old name are no longer found.
constexpr std::array<std::string_view, kActionCount> kActionNames = {
    "fire",        "scope",      "zoom_in",  "zoom_out", "reload",   "weapon_1",
    "weapon_2",    "weapon_3",   "weapon_4", "weapon_5", "weapon_6", "next_weapon",
    "last_weapon", "air_strike", "med_kit",  "pause"};

// The position is the button code, so code 3 is "Mouse4". desktop_control_from_name() takes the
// code back from the position, so the order matters both ways.
constexpr std::array<std::string_view, 5> kMouseNames = {"MouseLeft", "MouseRight", "MouseMiddle",
                                                         "Mouse4", "Mouse5"};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // std::tolower is undefined for negative values other than EOF, so each char goes through
  // unsigned char first.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string_view action_name(Action action) {
  const auto i = static_cast<size_t>(action);
  // Action::Count and anything above it give "?" instead of reading past the table.
  return i < kActionNames.size() ? kActionNames[i] : std::string_view("?");
}

std::string desktop_control_name(DesktopControl c) {
  switch (c.kind) {
    case DesktopControl::Kind::Key:
      return std::string(key_name(static_cast<Key>(c.code)));
    case DesktopControl::Kind::Mouse:
      // A button code outside 0 to 4 is named "None", which reads back as unbound.
      return c.code >= 0 && static_cast<size_t>(c.code) < kMouseNames.size()
                 ? std::string(kMouseNames[static_cast<size_t>(c.code)])
                 : "None";
    case DesktopControl::Kind::None:
      break;
  }
  return "None";
}

std::optional<DesktopControl> desktop_control_from_name(std::string_view name) {
  // "None" gives a control of kind None, which is a valid choice; an unknown name gives nullopt,
  // which load() refuses.
  if (same_ignoring_case(name, "None")) return DesktopControl{};
  for (size_t i = 0; i < kMouseNames.size(); ++i)
    if (same_ignoring_case(name, kMouseNames[i])) return DesktopControl::mouse(static_cast<int>(i));
  if (auto k = key_from_name(name)) return DesktopControl::key(*k);
  return std::nullopt;
}

std::string desktop_binding_key(Action action) {
  return "bind_" + std::string(action_name(action));
}
std::string pad_binding_key(Action action) {
  return "pad_bind_" + std::string(action_name(action));
}

std::array<DesktopControl, kActionCount> ControlBindings::desktop_defaults() {
  std::array<DesktopControl, kActionCount> d{};
  auto set = [&d](Action a, DesktopControl c) { d[index(a)] = c; };
  set(Action::Fire, DesktopControl::mouse(0));
  set(Action::Scope, DesktopControl::mouse(1));
  set(Action::ZoomIn, DesktopControl::key(Key::Plus));
  set(Action::ZoomOut, DesktopControl::key(Key::Minus));
  set(Action::Reload, DesktopControl::key(Key::R));
  // Relies on the weapon actions and the digit keys each being consecutive: n = 5 pairs Weapon6
  // with Digit1 + 5.
  for (int n = 0; n < 6; ++n)
    set(static_cast<Action>(static_cast<int>(Action::Weapon1) + n),
        DesktopControl::key(static_cast<Key>(static_cast<int>(Key::Digit1) + n)));
  set(Action::NextWeapon, DesktopControl::mouse(4));
  set(Action::LastWeapon, DesktopControl::key(Key::Q));
  set(Action::AirStrike, DesktopControl::key(Key::E));
  set(Action::MedKit, DesktopControl::key(Key::H));
  set(Action::Pause, DesktopControl::key(Key::Escape));
  return d;
}

std::array<std::optional<PadButton>, kActionCount> ControlBindings::pad_defaults() {
  // The six weapon actions are not set below, so they have no controller button by default.
  std::array<std::optional<PadButton>, kActionCount> d{};
  d[index(Action::Fire)] = PadButton::RightTrigger;
  d[index(Action::Scope)] = PadButton::LeftTrigger;
  d[index(Action::ZoomIn)] = PadButton::DpadUp;
  d[index(Action::ZoomOut)] = PadButton::DpadDown;
  d[index(Action::Reload)] = PadButton::X;
  d[index(Action::NextWeapon)] = PadButton::RightShoulder;
  d[index(Action::LastWeapon)] = PadButton::LeftShoulder;
  d[index(Action::AirStrike)] = PadButton::B;
  d[index(Action::MedKit)] = PadButton::Y;
  d[index(Action::Pause)] = PadButton::Start;
  return d;
}

DesktopControl ControlBindings::default_desktop(Action action) {
  return desktop_defaults()[index(action)];
}
std::optional<PadButton> ControlBindings::default_pad(Action action) {
  return pad_defaults()[index(action)];
}

// An empty result means the control was bound. Kind None skips the clash scan, so several actions
// can be unbound at once, but Pause cannot, since None is not Escape.
std::string ControlBindings::bind_desktop(Action action, DesktopControl control) {
  const bool escape = control == DesktopControl::key(Key::Escape);
  if (escape && action != Action::Pause) return "Escape is kept for the pause";
  if (action == Action::Pause && !escape) return "the pause stays on Escape";
  if (control.kind != DesktopControl::Kind::None)
    for (int i = 0; i < kActionCount; ++i) {
      const auto other = static_cast<Action>(i);
      if (other != action && desktop_[index(other)] == control)
        return desktop_control_name(control) + " is already bound to " +
               std::string(action_name(other));
    }
  desktop_[index(action)] = control;
  return {};
}

// Unlike bind_desktop() this cannot unbind an action, as it takes a button and not an optional.
std::string ControlBindings::bind_pad(Action action, PadButton button) {
  const bool start = button == PadButton::Start;
  if (start && action != Action::Pause) return "Start is kept for the pause";
  if (action == Action::Pause && !start) return "the pause stays on Start";
  for (int i = 0; i < kActionCount; ++i) {
    const auto other = static_cast<Action>(i);
    if (other != action && pad_[index(other)] == button)
      return std::string(pad_button_name(button)) + " is already bound to " +
             std::string(action_name(other));
  }
  pad_[index(action)] = button;
  return {};
}

void ControlBindings::reset() {
  desktop_ = desktop_defaults();
  pad_ = pad_defaults();
}

void ControlBindings::load() {
  // Actions with no stored key keep what this puts in place, and bindings changed since the last
  // save are dropped.
  reset();
  // All stored choices first, then the clashes: a swap of two keys is stored as two choices
  // that each clash with the other's default.
  std::array<bool, kActionCount> stored{}, stored_pad{};
  auto refuse = [](const std::string& key, const std::string& name, const char* kept) {
    log("bindings: " + key + " = \"" + name + "\" is not a free " + kept + "; the default is kept");
  };
  for (int i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    const std::string dk = desktop_binding_key(a), pk = pad_binding_key(a);
    if (Prefs::has_key(dk)) {
      const std::string name = Prefs::get_string(dk);
      auto c = desktop_control_from_name(name);
      const bool escape = c && *c == DesktopControl::key(Key::Escape);
      // One comparison covers both rules: it refuses Escape on an action other than Pause, and
      // anything but Escape on Pause.
      if (!c || escape != (a == Action::Pause)) {
        refuse(dk, name, "key or mouse button");
      } else {
        desktop_[index(a)] = *c;
        stored[index(a)] = true;
      }
    }
    if (Prefs::has_key(pk)) {
      const std::string name = Prefs::get_string(pk);
      auto b = pad_button_from_name(name);
      if (!b || (*b == PadButton::Start) != (a == Action::Pause)) {
        refuse(pk, name, "controller button");
      } else {
        pad_[index(a)] = *b;
        stored_pad[index(a)] = true;
      }
    }
  }
  auto taken_desktop = [this](int i) {
    const DesktopControl c = desktop_[static_cast<size_t>(i)];
    if (c.kind == DesktopControl::Kind::None) return false;
    for (int j = 0; j < kActionCount; ++j)
      if (j != i && desktop_[static_cast<size_t>(j)] == c) return true;
    return false;
  };
  auto taken_pad = [this](int i) {
    const std::optional<PadButton> b = pad_[static_cast<size_t>(i)];
    if (!b) return false;
    for (int j = 0; j < kActionCount; ++j)
      if (j != i && pad_[static_cast<size_t>(j)] == b) return true;
    return false;
  };
  // A stored choice that clashes goes back to its default; a default then taken by a stored
  // choice is left unbound.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kActionCount; ++i) {
      const auto a = static_cast<Action>(i);
      const size_t k = index(a);
      // Actions are checked in enum order against the table as it stands by then. With Fire and
      // Reload both stored as "R", Fire comes first, finds R taken and returns to MouseLeft;
      // Reload then finds R free and keeps it.
      if (stored[k] == (pass == 0) && taken_desktop(i)) {
        if (pass == 0) {
          refuse(desktop_binding_key(a), desktop_control_name(desktop_[k]), "key or mouse button");
          desktop_[k] = default_desktop(a);
        } else {
          desktop_[k] = {};
        }
      }
      if (stored_pad[k] == (pass == 0) && taken_pad(i)) {
        if (pass == 0) {
          // taken_pad() is true only for an entry with a value, so there is a button to name here.
          refuse(pad_binding_key(a), std::string(pad_button_name(*pad_[k])), "controller button");
          pad_[k] = default_pad(a);
        } else {
          pad_[k].reset();
        }
      }
    }
  }
}

void ControlBindings::save() const {
  for (int i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    const DesktopControl d = desktop_[index(a)];
    // A default is stored as the absence of a key, so going back to it must delete the older
    // choice, or load() would bring that one back.
    if (d == default_desktop(a))
      Prefs::delete_key(desktop_binding_key(a));
    else
      Prefs::set_string(desktop_binding_key(a), desktop_control_name(d));
    const std::optional<PadButton> p = pad_[index(a)];
    // An empty entry has no name to write; testing it here also keeps the dereference below to
    // entries with a value.
    if (p == default_pad(a) || !p)
      Prefs::delete_key(pad_binding_key(a));
    else
      Prefs::set_string(pad_binding_key(a), pad_button_name(*p));
  }
}

namespace {
// The second argument selects the question: 0 is down now, 1 is went down this frame, any other
// value is went up this frame.
bool control_state(DesktopControl c, int which) {
  switch (c.kind) {
    case DesktopControl::Kind::Key: {
      const auto k = static_cast<Key>(c.code);
      return which == 0   ? Input::get_key(k)
             : which == 1 ? Input::get_key_down(k)
                          : Input::get_key_up(k);
    }
    case DesktopControl::Kind::Mouse:
      return which == 0   ? Input::get_mouse_button(c.code)
             : which == 1 ? Input::get_mouse_button_down(c.code)
                          : Input::get_mouse_button_up(c.code);
    case DesktopControl::Kind::None:
      break;
  }
  return false;
}
bool pad_state(std::optional<PadButton> b, int which) {
  if (!b) return false;
  return which == 0   ? Input::get_pad_button(*b)
         : which == 1 ? Input::get_pad_button_down(*b)
                      : Input::get_pad_button_up(*b);
}
}  // namespace

bool ControlBindings::held(Action a) const {
  return control_state(desktop(a), 0) || pad_state(pad(a), 0);
}
bool ControlBindings::pressed(Action a) const {
  return control_state(desktop(a), 1) || pad_state(pad(a), 1);
}
// The two devices are asked separately, so letting go of the key reports a release even while the
// controller button is still held.
bool ControlBindings::released(Action a) const {
  return control_state(desktop(a), 2) || pad_state(pad(a), 2);
}

}  // namespace corvane::game
