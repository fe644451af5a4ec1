#pragma once
// What each desktop action is bound to: a key or a mouse button, and a controller button. The
// defaults are the game's own controls; a player's choices are stored by name ("bind_reload" =
// "R", "pad_bind_reload" = "X"), so they read the same on any keyboard layout, and a stored name
// that means nothing falls back to the default with one log line.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input.h"

namespace corvane::game {

enum class Action : uint8_t {
  Fire,
  Scope,
  ZoomIn,
  ZoomOut,
  Reload,
  Weapon1,
  Weapon2,
  Weapon3,
  Weapon4,
  Weapon5,
  Weapon6,
  NextWeapon,
  LastWeapon,  // back to the weapon held before
  AirStrike,
  MedKit,
  Pause,
  Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);

// A key or a mouse button (0 left, 1 right, 2 middle, 3-4 the side buttons), or nothing.
struct DesktopControl {
  enum class Kind : uint8_t { None, Key, Mouse };
  Kind kind = Kind::None;
  int code = 0;

  static DesktopControl key(Key k) { return {Kind::Key, static_cast<int>(k)}; }
  static DesktopControl mouse(int button) { return {Kind::Mouse, button}; }
  bool operator==(const DesktopControl&) const = default;
};

// "fire", "scope", "zoom_in", "zoom_out", "reload", "weapon_1".."weapon_6", "next_weapon",
// "last_weapon", "air_strike", "med_kit", "pause": the stored keys' suffixes.
std::string_view action_name(Action action);
// Key names as key_name gives them; mouse buttons "MouseLeft", "MouseRight", "MouseMiddle",
// "Mouse4", "Mouse5"; "None".
std::string desktop_control_name(DesktopControl control);
std::optional<DesktopControl> desktop_control_from_name(std::string_view name);

class ControlBindings {
 public:
  static DesktopControl default_desktop(Action action);
  static std::optional<PadButton> default_pad(Action action);

  DesktopControl desktop(Action action) const { return desktop_[index(action)]; }
  std::optional<PadButton> pad(Action action) const { return pad_[index(action)]; }

  // Binds, or refuses with a message naming the action that already has it (nothing changes).
  // Escape stays the pause key and cannot be taken by another action, so a player can always
  // get out; Start likewise on a controller.
  std::string bind_desktop(Action action, DesktopControl control);
  std::string bind_pad(Action action, PadButton button);
  void reset();

  // The stored choices; what is missing or unreadable keeps the default (one log line each).
  void load();
  void save() const;

  // This frame's state of the action's desktop control or controller button.
  bool held(Action action) const;
  bool pressed(Action action) const;
  bool released(Action action) const;

 private:
  static size_t index(Action a) { return static_cast<size_t>(a) % kActionCount; }
  static std::array<DesktopControl, kActionCount> desktop_defaults();
  static std::array<std::optional<PadButton>, kActionCount> pad_defaults();

  std::array<DesktopControl, kActionCount> desktop_ = desktop_defaults();
  std::array<std::optional<PadButton>, kActionCount> pad_ = pad_defaults();
};

// The stored keys of an action's bindings.
std::string desktop_binding_key(Action action);
std::string pad_binding_key(Action action);

}  // namespace corvane::game
