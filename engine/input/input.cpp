/*
 * Answers game code's static input calls by forwarding them to the InputSystem of the current
 * world, and translates key, pad button and pad axis values to and from their names. A forwarder
 * looks the system up again on each call, so no pointer outlives a change of world, and returns an
 * idle value when there is none. The name functions need no world: they index constant tables by
 * enum value, and the inverses scan the same tables ignoring case.
 */
#include "engine/input/input.h"

#include <array>
#include <cctype>

#include "engine/input/input_system.h"

namespace corvane {

namespace {

// The position in the table is the Key value, so the order must follow the enum: Key::R has value
// 7 and kKeyNames[7] is "R". A key added to the enum without a name here still compiles and leaves
// an empty name at the end of the table.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "1",     "2", "3", "4", "5",         "6",       "7",      "R",      "F",     "G",      "W",
    "A",     "S", "D", "X", "LeftShift", "LeftAlt", "Delete", "Escape", "Space", "Return", "Plus",
    "Minus", "Q", "E", "H", "Tab",       "Up",      "Down",   "Left",   "Right"};

// Indexed by PadButton value. "LeftTrigger" and "RightTrigger" also appear among the axis names at
// other positions, so an index from one table means nothing in the other.
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {"A",
                                                                           "B",
                                                                           "X",
                                                                           "Y",
                                                                           "Back",
                                                                           "Start",
                                                                           "LeftStick",
                                                                           "RightStick",
                                                                           "LeftShoulder",
                                                                           "RightShoulder",
                                                                           "DpadUp",
                                                                           "DpadDown",
                                                                           "DpadLeft",
                                                                           "DpadRight",
                                                                           "LeftTrigger",
                                                                           "RightTrigger"};
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// The input of the current world, if it has one; never creates the system, because facades
// may be called from inside another system's hook.
InputSystem* current() {
  World* w = World::current();
  return w ? w->find_system<InputSystem>() : nullptr;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  // Equal length is what keeps b[i] in range below, and it stops "Left" from matching "LeftShift".
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for a negative char value other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string_view key_name(Key key) {
  const int i = static_cast<int>(key);
  // Key::Count and anything above it give "?", which is not in the table, so key_from_name turns
  // it into nullopt.
  return i >= 0 && i < kKeyCount ? kKeyNames[static_cast<size_t>(i)] : std::string_view("?");
}

std::optional<Key> key_from_name(std::string_view name) {
  // "escape" matches at i = 18, which is Key::Escape. The digit keys come back as Digit1 to
  // Digit7, the same values as their Alpha aliases.
  for (int i = 0; i < kKeyCount; ++i)
    if (same_ignoring_case(name, kKeyNames[static_cast<size_t>(i)])) return static_cast<Key>(i);
  return std::nullopt;
}

namespace {
// N is deduced from the table, so one scan serves both pad tables; the caller casts the index to
// its own enum.
template <size_t N>
std::optional<int> index_of_name(const std::array<std::string_view, N>& names,
                                 std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (same_ignoring_case(name, names[i])) return static_cast<int>(i);
  return std::nullopt;
}
}  // namespace

std::string_view pad_button_name(PadButton button) {
  // The enum's underlying type is unsigned, so the upper bound is the one check needed.
  const auto i = static_cast<size_t>(button);
  return i < kPadButtonNames.size() ? kPadButtonNames[i] : std::string_view("?");
}
std::optional<PadButton> pad_button_from_name(std::string_view name) {
  auto i = index_of_name(kPadButtonNames, name);
  return i ? std::optional<PadButton>(static_cast<PadButton>(*i)) : std::nullopt;
}
std::string_view pad_axis_name(PadAxis axis) {
  const auto i = static_cast<size_t>(axis);
  return i < kPadAxisNames.size() ? kPadAxisNames[i] : std::string_view("?");
}
std::optional<PadAxis> pad_axis_from_name(std::string_view name) {
  // "lefttrigger" gives 4 here but 14 in pad_button_from_name.
  auto i = index_of_name(kPadAxisNames, name);
  return i ? std::optional<PadAxis>(static_cast<PadAxis>(*i)) : std::nullopt;
}

// Uses the same view as get_touch, so indexes from 0 to the count minus one are valid within one
// fixed step, or within one frame outside steps.
int Input::touch_count() {
  InputSystem* in = current();
  return in ? in->touch_count() : 0;
}

Touch Input::get_touch(int index) {
  InputSystem* in = current();
  // A default Touch has finger_id -1 and phase Canceled, the same answer as for an index out of
  // range.
  return in ? in->touch(index) : Touch{};
}

bool Input::get_key(Key key) {
  InputSystem* in = current();
  return in && in->get_key(key);
}
// Key and button edges stay set until the next poll_input and are not latched for fixed steps as
// touches are. Two fixed steps in one frame both see the press, and a frame without a step shows
// it to none.
bool Input::get_key_down(Key key) {
  InputSystem* in = current();
  return in && in->get_key_down(key);
}
bool Input::get_key_up(Key key) {
  InputSystem* in = current();
  return in && in->get_key_up(key);
}

Vec2 Input::mouse_position() {
  InputSystem* in = current();
  // Without a system this is a default Vec2, which a caller cannot tell from a pointer really at
  // that position.
  return in ? in->mouse_position() : Vec2{};
}
bool Input::get_mouse_button(int button) {
  InputSystem* in = current();
  return in && in->get_mouse_button(button);
}
bool Input::get_mouse_button_down(int button) {
  InputSystem* in = current();
  return in && in->get_mouse_button_down(button);
}
bool Input::get_mouse_button_up(int button) {
  InputSystem* in = current();
  return in && in->get_mouse_button_up(button);
}

Vec2 Input::mouse_motion() {
  InputSystem* in = current();
  return in ? in->mouse_motion() : Vec2{};
}
// Clicks are not shared among fixed steps: code that adds them up in each step counts them once
// per step.
float Input::mouse_wheel() {
  InputSystem* in = current();
  return in ? in->mouse_wheel() : 0.0f;
}

void Input::set_pointer_captured(bool on) {
  // With no system the request is dropped, not remembered for a world that comes later.
  if (InputSystem* in = current()) in->set_pointer_captured(on);
}
bool Input::pointer_captured() {
  InputSystem* in = current();
  return in && in->pointer_captured();
}

// A controller button press counts as desktop input too. Before the first press, touch, motion or
// wheel event, both this and last_input_touch are false.
bool Input::last_input_desktop() {
  InputSystem* in = current();
  return in && in->last_input_desktop();
}

bool Input::get_pad_button(PadButton b) {
  InputSystem* in = current();
  return in && in->get_pad_button(b);
}
bool Input::get_pad_button_down(PadButton b) {
  InputSystem* in = current();
  return in && in->get_pad_button_down(b);
}
bool Input::get_pad_button_up(PadButton b) {
  InputSystem* in = current();
  return in && in->get_pad_button_up(b);
}
float Input::pad_axis(PadAxis a) {
  InputSystem* in = current();
  // The value last applied, which stays until another axis event replaces it.
  return in ? in->pad_axis(a) : 0.0f;
}

bool Input::last_input_touch() {
  InputSystem* in = current();
  return in && in->last_input_touch();
}

bool Input::back_pressed() {
  InputSystem* in = current();
  // InputSystem::take_back hides the press until the next poll_input, so UI that closes a panel
  // must call it before game code asks.
  return in && in->back_pressed();
}

}  // namespace corvane
