#pragma once
// A value in [min_value, max_value] set by dragging across the control (left to right).
// on_value_changed fires only on a real change; bindings without an argument get the new value
// as a float. fill_rect and handle_rect (optional) are objects with a RectTransform whose
// anchors follow the value: the fill stretches from the left to it, the handle sits at it.
#include <vector>

#include "engine/runtime/binding.h"
#include "engine/ui/selectable.h"

namespace corvane {

class Slider : public Selectable {
  CORVANE_COMPONENT(Slider)
 public:
  static void describe(ComponentDescriber<Slider>& d);

  float min_value = 0;
  float max_value = 1;
  float value = 0;
  bool whole_numbers = false;
  std::vector<Binding> on_value_changed;
  Ref<GameObject> fill_rect;
  Ref<GameObject> handle_rect;

  // Clamps (and rounds with whole_numbers); fires on_value_changed if the value changed.
  void set_value(float v);
  void set_value_without_notify(float v);
  float normalized_value() const;
  void set_normalized_value(float t);

  void pointer_down(Vec2 position) override { pointer_drag(position); }
  void pointer_drag(Vec2 position) override;

 protected:
  void on_enable() override;

 private:
  float constrain(float v) const;
  void update_visuals();
};

}  // namespace corvane
