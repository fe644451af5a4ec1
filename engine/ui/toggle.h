#pragma once
// An on/off control flipped by a click. on_value_changed fires only on a real change;
// bindings without an argument get the new state as a bool. The graphic object (a check mark)
// is painted only while the toggle is on.
#include <vector>

#include "engine/runtime/binding.h"
#include "engine/ui/selectable.h"

namespace corvane {

class Toggle : public Selectable {
  CORVANE_COMPONENT(Toggle)
 public:
  static void describe(ComponentDescriber<Toggle>& d);

  bool is_on = true;
  std::vector<Binding> on_value_changed;
  Ref<GameObject> graphic;

  void set_is_on(bool on);
  void set_is_on_without_notify(bool on) { is_on = on; }
  void pointer_click() override { set_is_on(!is_on); }
};

}  // namespace corvane
