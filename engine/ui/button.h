#pragma once
// A control that fires its bindings on a click: a press and a release both on it.
#include <vector>

#include "engine/runtime/binding.h"
#include "engine/ui/selectable.h"

namespace corvane {

class Button : public Selectable {
  CORVANE_COMPONENT(Button)
 public:
  static void describe(ComponentDescriber<Button>& d);

  std::vector<Binding> on_click;

  // Fires on_click (in order) when interactable; false otherwise. Scripts may call it directly.
  bool click();
  void pointer_click() override { click(); }
};

}  // namespace corvane
