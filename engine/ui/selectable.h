#pragma once
// The base of controls the pointer can press: Button, Slider, Toggle. UiSystem finds the
// control for a touch by walking up from the topmost raycast target it hits, and calls the
// hooks below. The Image on the control's own object is tinted by its state.
#include "engine/runtime/registry.h"

namespace corvane {

class Selectable : public Component {
 public:
  bool interactable = true;
  Color normal_color = Color::white();
  Color pressed_color{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabled_color{0.784f, 0.784f, 0.784f, 0.5f};

  // Interactable, enabled and active.
  bool is_interactable() const { return interactable && is_active_and_enabled(); }
  void set_interactable(bool value) { interactable = value; }
  Color tint(bool pressed) const {
    return !interactable ? disabled_color : (pressed ? pressed_color : normal_color);
  }

  // Pointer hooks (screen pixels). Called only while interactable.
  virtual void pointer_down(Vec2 position) { (void)position; }
  virtual void pointer_drag(Vec2 position) { (void)position; }
  // Press and release both on this control.
  virtual void pointer_click() {}

 protected:
  template <class T>
  static void describe_selectable(ComponentDescriber<T>& d) {
    d.template field<&T::interactable>("interactable")
        .template field<&T::normal_color>("normal_color")
        .template field<&T::pressed_color>("pressed_color")
        .template field<&T::disabled_color>("disabled_color");
    d.template op<&T::set_interactable>("set_interactable");
  }
};

}  // namespace corvane
