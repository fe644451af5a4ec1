#include "game/core/input_keys.h"

#include "engine/input/input.h"

namespace corvane::game {

bool delete_key_pressed() {
  return Input::get_key_down(Key::Delete);
}

}  // namespace corvane::game
