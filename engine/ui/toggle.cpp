/*
 * Stores an on/off state and tells the bindings about changes; the graphic is hidden elsewhere,
 * during the layout walk.
 */
#include "engine/ui/toggle.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Toggle);

void Toggle::describe(ComponentDescriber<Toggle>& d) {
  describe_selectable(d);
  d.field<&Toggle::is_on>("is_on")
      .field<&Toggle::on_value_changed>("on_value_changed")
      .field<&Toggle::graphic>("graphic");
  d.op<&Toggle::set_is_on>("set_is_on");
}

void Toggle::set_is_on(bool on) {
  // Setting the same state again fires nothing.
  if (on == is_on) return;
  is_on = on;
  for (size_t i = 0; i < on_value_changed.size(); ++i) on_value_changed[i].fire(Value(is_on));
}

}  // namespace corvane
