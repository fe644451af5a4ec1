#pragma once
// Game-facing view of the current world's UI events (UiSystem). With no UiSystem everything
// reads as empty.
#include "engine/runtime/game_object.h"
#include "engine/runtime/handle.h"

namespace corvane {

class EventSystem {
 public:
  // The control pressed last (set on press), or whatever set_selected chose; null after a
  // press that landed on no interactable control.
  static Ref<GameObject> current_selected();
  static void set_selected(Ref<GameObject> object);
  // Whether that finger's touch (or the mouse, for -1) is over a raycast target.
  static bool is_pointer_over_ui(int finger = -1);
  // A control on this object pressed by any finger and still held (hold-to-fire).
  static bool is_pressed(const GameObject& object);
};

}  // namespace corvane
