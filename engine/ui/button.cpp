#include "engine/ui/button.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Button);

void Button::describe(ComponentDescriber<Button>& d) {
  describe_selectable(d);
  d.field<&Button::on_click>("on_click");
  d.op<&Button::click>("click");
}

bool Button::click() {
  if (!is_interactable()) return false;
  // By index: a handler may edit the list. A handler that destroys this button does not stop
  // the rest (its memory lasts until the end of the frame), as a panel's "close" and "resume"
  // bindings must both run.
  for (size_t i = 0; i < on_click.size(); ++i) on_click[i].fire();
  return true;
}

}  // namespace corvane
