#pragma once
// Touches, keys and the pointer as game code reads them. Positions are pixels with the origin at
// the bottom left of the screen.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/runtime/vector.h"

namespace corvane {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int finger_id = -1;
  Vec2 position;
  Vec2 delta_position;  // movement since the previous frame (or fixed step; see InputSystem)
  TouchPhase phase = TouchPhase::Canceled;
  int tap_count = 0;
};

// The keys the game reads. Digit1..Digit7 are the number row (Alpha1..Alpha7 name the same keys).
enum class Key : uint8_t {
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  R,
  F,
  G,
  W,
  A,
  S,
  D,
  X,
  LeftShift,
  LeftAlt,
  Delete,
  Escape,
  Space,
  Return,
  Plus,   // = and + on the number row, + on the keypad
  Minus,  // - on the number row and the keypad
  Q,
  E,
  H,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Count,
  Alpha1 = Digit1,
  Alpha2 = Digit2,
  Alpha3 = Digit3,
  Alpha4 = Digit4,
  Alpha5 = Digit5,
  Alpha6 = Digit6,
  Alpha7 = Digit7,
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The buttons of a game controller, by position on a standard pad (A is the bottom face
// button). The triggers read as buttons too, pressed past half way.
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftTrigger,
  RightTrigger,
  Count
};
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
// Sticks read -1..1 with y up; triggers 0..1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

// "A", "B", "X", "Y", "Back", "Start", "LeftStick", "RightStick", "LeftShoulder",
// "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "LeftTrigger", "RightTrigger";
// axes "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger". The inverses accept
// any case, as key_from_name does.
std::string_view pad_button_name(PadButton button);
std::optional<PadButton> pad_button_from_name(std::string_view name);
std::string_view pad_axis_name(PadAxis axis);
std::optional<PadAxis> pad_axis_from_name(std::string_view name);

// "1".."7", "R", ..., "LeftShift", "LeftAlt", "Delete", "Escape", "Space", "Return", "Plus",
// "Minus", "Q", "E", "H", "Tab", "Up", "Down", "Left", "Right".
std::string_view key_name(Key key);
// The inverse of key_name; also accepts lower case ("r", "escape"). Scripts name keys this way.
std::optional<Key> key_from_name(std::string_view name);

// Reads the input of the current world (World::current()). With no world or no InputSystem
// everything reads as idle. Inside a fixed step the touch calls return the latched fixed-step
// view (see InputSystem), elsewhere this frame's touches.
class Input {
 public:
  static int touch_count();
  // Out of range gives a Touch with finger_id -1 and phase Canceled.
  static Touch get_touch(int index);

  // Held / pressed this frame / released this frame.
  static bool get_key(Key key);
  static bool get_key_down(Key key);
  static bool get_key_up(Key key);

  // Mouse buttons: 0 left, 1 right, 2 middle.
  static Vec2 mouse_position();
  static bool get_mouse_button(int button);
  static bool get_mouse_button_down(int button);
  static bool get_mouse_button_up(int button);
  // Relative motion of a captured pointer (pixels, y up): inside a fixed step the motion since
  // the last step, elsewhere this frame's. The wheel: this frame's clicks, positive away.
  static Vec2 mouse_motion();
  static float mouse_wheel();
  // See InputSystem::set_pointer_captured; without an input system nothing is captured.
  static void set_pointer_captured(bool on);
  static bool pointer_captured();
  // The last input came from a mouse or keyboard, not a touch (see InputSystem).
  static bool last_input_desktop();
  // The last input was a touch of the screen (false before any input).
  static bool last_input_touch();

  // Game controller: held / pressed this frame / released this frame, and the axes.
  static bool get_pad_button(PadButton button);
  static bool get_pad_button_down(PadButton button);
  static bool get_pad_button_up(PadButton button);
  static float pad_axis(PadAxis axis);

  // The platform back button; Escape on the desktop, Start on a controller. False once the UI
  // has used this frame's press to close a panel.
  static bool back_pressed();
};

}  // namespace corvane
