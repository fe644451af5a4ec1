/*
 * Translates raw SDL input codes into the engine's own Key, PadButton and PadAxis values and
 * scales raw axis readings to floats. The lookups are plain switches without state, so they can
 * run in any order, and a code that has no case gives nullopt, which the caller has to test. For
 * an axis event the id goes through pad_axis_from_sdl first, since pad_axis_value_from_sdl needs
 * the resulting PadAxis to choose the sign.
 */
#include "engine/input/sdl_keys.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <algorithm>

namespace corvane {

// Several codes can fold into one Key, such as the main-row and keypad digits, so the caller
// cannot tell which of the two was pressed.
std::optional<Key> key_from_sdl(int32_t code) {
  switch (code) {
    case SDLK_1:
    case SDLK_KP_1:
      return Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
      return Key::Digit2;
    case SDLK_3:
    case SDLK_KP_3:
      return Key::Digit3;
    case SDLK_4:
    case SDLK_KP_4:
      return Key::Digit4;
    case SDLK_5:
    case SDLK_KP_5:
      return Key::Digit5;
    case SDLK_6:
    case SDLK_KP_6:
      return Key::Digit6;
    case SDLK_7:
    case SDLK_KP_7:
      return Key::Digit7;
    case SDLK_r:
      return Key::R;
    case SDLK_f:
      return Key::F;
    case SDLK_g:
      return Key::G;
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_x:
      return Key::X;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_ESCAPE:
    // SDL reports Android's back button with this code, so it acts as Escape.
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    // SDL key codes ignore Shift, so on a US layout the plus key arrives as SDLK_EQUALS.
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
      return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return Key::Minus;
    case SDLK_q:
      return Key::Q;
    case SDLK_e:
      return Key::E;
    case SDLK_h:
      return Key::H;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

std::optional<PadButton> pad_button_from_sdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

std::optional<PadAxis> pad_axis_from_sdl(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return PadAxis::RightTrigger;
    default:
      return std::nullopt;
  }
}

float pad_axis_value_from_sdl(PadAxis axis, int16_t raw) {
  // The clamp matters at one end only: -32768 / 32767 is slightly below -1.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // Only the stick y axes flip, so LeftY at 32767 (fully down) gives -1. Triggers, which SDL
  // reports as 0 to 32767, keep their sign and give 0 to 1.
  return axis == PadAxis::LeftY || axis == PadAxis::RightY ? -v : v;
}

}  // namespace corvane
