/*
 * Polls a fixed set of keys every update and destroys the owner on the first press found.
 */
#include "game/misc/remove_on_digit_key.h"

#include "engine/input/input.h"
#include "engine/runtime/world.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(RemoveOnDigitKey);

void RemoveOnDigitKey::update() {
  static constexpr Key kDigits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4,
                                    Key::Digit5, Key::Digit6, Key::Digit7};
  for (Key k : kDigits) {
    if (Input::get_key_down(k)) {
      world().destroy(game_object());
      // Stops here so that two keys pressed together ask for one removal.
      return;
    }
  }
}

}  // namespace corvane::game
