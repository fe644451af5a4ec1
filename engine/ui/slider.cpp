/*
 * Keeps a number within bounds and moves the fill and handle anchors to match it. Drags become a
 * fraction of the control's screen width, then go through set_value, which constrains, stores,
 * redraws and notifies in that order. Enabling takes the quiet path without bindings.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/runtime/game_object.h"
#include "engine/ui/rect_transform.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Slider);

void Slider::describe(ComponentDescriber<Slider>& d) {
  describe_selectable(d);
  d.field<&Slider::min_value>("min_value")
      .field<&Slider::max_value>("max_value")
      .field<&Slider::value>("value")
      .field<&Slider::whole_numbers>("whole_numbers")
      .field<&Slider::on_value_changed>("on_value_changed")
      .field<&Slider::fill_rect>("fill_rect")
      .field<&Slider::handle_rect>("handle_rect");
  d.op<&Slider::set_value>("set_value");
}

float Slider::constrain(float v) const {
  // NaN would slip through the clamp, so a non-finite input falls back to the current value.
  if (!std::isfinite(v)) v = value;
  v = clamp(v, min_value, max_value);
  return whole_numbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
  v = constrain(v);
  if (v == value) return;
  value = v;
  update_visuals();
  // The value is read again for each binding: if a handler sets the slider, later bindings receive
  // the newer value.
  for (size_t i = 0; i < on_value_changed.size(); ++i) on_value_changed[i].fire(Value(value));
}

void Slider::set_value_without_notify(float v) {
  value = constrain(v);
  update_visuals();
}

float Slider::normalized_value() const {
  // Equal bounds would divide by zero in inverse_lerp.
  return max_value == min_value ? 0.0f : inverse_lerp(min_value, max_value, value);
}

void Slider::set_normalized_value(float t) {
  set_value(lerp(min_value, max_value, t));
}

void Slider::pointer_drag(Vec2 position) {
  const RectTransform* rt = game_object().get_component<RectTransform>();
  if (!rt) return;
  const UiRect r = rt->screen_rect();
  if (r.width <= 0) return;
  // A touch at x 150 on a control from 100 to 300 gives 0.25, or 2.5 in a 0 to 10 range.
  set_normalized_value((position.x - r.x) / r.width);
}

void Slider::on_enable() {
  set_value_without_notify(value);
}

void Slider::update_visuals() {
  const float t = normalized_value();
  if (GameObject* fill = fill_rect.get())
    if (auto* rt = fill->get_component<RectTransform>()) {
      rt->anchor_min.x = 0;
      rt->anchor_max.x = t;
    }
  if (GameObject* handle = handle_rect.get())
    if (auto* rt = handle->get_component<RectTransform>()) rt->anchor_min.x = rt->anchor_max.x = t;
}

}  // namespace corvane
