/*
 * Builds the world that UI tests run in and gives them shortcuts for making canvases, elements,
 * images and buttons in code. A test points a control's binding at the receiver with bind, taps or
 * drags through the input system, then compares the receiver's list of calls with what it expects.
 * Touches take effect through world steps, which the tap helpers make themselves.
 */
#pragma once
// A world with input and UI, and helpers that build small canvases in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/runtime/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "support/test_world.h"

namespace corvane::testing {

// The far end of bindings: records each call with its argument.
struct Receiver : Component {
  CORVANE_COMPONENT(Receiver)
 public:
  // Registers each method under the operation name that bind must spell exactly.
  static void describe(ComponentDescriber<Receiver>& d) {
    d.op<&Receiver::hit>("hit").op<&Receiver::take_int>("take_int");
    d.op<&Receiver::take_float>("take_float").op<&Receiver::take_bool>("take_bool");
  }
  std::vector<std::string> calls;
  void hit() { calls.push_back("hit"); }
  void take_int(int32_t v) { calls.push_back("int " + std::to_string(v)); }
  // std::to_string writes six decimals, so 0.5 is recorded as "float 0.500000"; expected strings
  // need them too.
  void take_float(float v) { calls.push_back("float " + std::to_string(v)); }
  void take_bool(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
};

inline Binding bind(GameObject& target, std::string_view op) {
  Binding b;
  b.target = Ref<GameObject>(&target);
  b.operation = Name(op);
  return b;
}
// The int form fills both the type tag and the value on top of the plain binding.
inline Binding bind(GameObject& target, std::string_view op, int32_t arg) {
  Binding b = bind(target, op);
  b.argument.type = ValueType::Int;
  b.argument.i = arg;
  return b;
}

class UiTest : public ::testing::Test {
 protected:
  // Must stay the first member: the references below are initialised from it, in declaration
  // order.
  TestWorld tw;
  InputSystem& in = tw->system<InputSystem>();
  UiSystem& ui = tw->system<UiSystem>();
  GameObject& receiver_obj = tw->create_object("receiver");
  Receiver& receiver = *receiver_obj.add_component<Receiver>();

  GameObject& canvas(const std::string& name, int sort_order = 0) {
    GameObject& o = tw->create_object(name);
    o.add_component<Canvas>()->sort_order = sort_order;
    return o;
  }
  // A child with a RectTransform (anchors both at `anchor`, unless stretch is given).
  GameObject& element(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                      Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = tw->create_object(name, &parent);
    auto* rt = o.add_component<RectTransform>();
    rt->anchor_min = rt->anchor_max = anchor;
    rt->pivot = pivot;
    rt->anchored_position = position;
    rt->size_delta = size;
    return o;
  }
  Image& image(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    return *element(parent, name, position, size).add_component<Image>();
  }
  Button& button(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    // Image and Button share one game object, so a label can be parented to the returned button's
    // object.
    Image& img = image(parent, name, position, size);
    return *img.game_object().add_component<Button>();
  }
  // Press at a, release at b, one frame each.
  void drag_tap(Vec2 a, Vec2 b, int finger = 1) {
    // The step between press and release puts them in separate frames. No move is sent, so the
    // finger first appears at b as it lifts.
    in.touch_down(finger, a);
    tw.step();
    in.touch_up(finger, b);
    tw.step();
  }
  void tap(Vec2 p, int finger = 1) { drag_tap(p, p, finger); }
};

}  // namespace corvane::testing
