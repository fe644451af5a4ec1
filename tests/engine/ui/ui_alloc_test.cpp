// A steady UI frame (layout, hit tests, a held drag, the GUI and the draw list) must not
// allocate. Its own program: support/alloc_counter.cpp counts allocations.
#include <gtest/gtest.h>

#include "engine/ui/gui.h"
#include "support/alloc_counter.h"
#include "ui_fixture.h"

namespace corvane::testing {
namespace {

struct Hud : Component {
  CORVANE_COMPONENT(Hud)
 public:
  int clicks = 0;

 protected:
  void on_gui() override {
    Gui::box({10, 10, 300, 60}, "a box caption long enough to live outside small buffers");
    if (Gui::button({10, 80, 120, 40}, "Continue the mission")) ++clicks;
    touches += Input::touch_count();
  }
  int touches = 0;
};

class UiAllocation : public UiTest {};

TEST_F(UiAllocation, SteadyFramesDoNotAllocate) {
  GameObject& root = canvas("hud");
  for (int i = 0; i < 20; ++i) {
    Button& b = button(root, "button", {-500.0f + i * 50.0f, 0}, {40, 40});
    Text& t = *element(b.game_object(), "label", {0, 0}, {40, 40}).add_component<Text>();
    t.set_text("a label long enough to live outside any small-string buffer");
  }
  Slider& s = *element(root, "slider", {0, -200}, {400, 30}).add_component<Slider>();
  s.game_object().add_component<Image>();
  tw->create_object("gui").add_component<Hud>();
  ui.set_drawing(true);  // as under a renderer: the draw list is built every frame

  in.touch_down(1, {440, 160});   // on the slider, held and dragged
  in.touch_down(2, {1000, 600});  // on nothing
  tw.step(10);
  const long before = allocation_count();
  for (int i = 0; i < 60; ++i) {
    in.touch_move(1, {440.0f + static_cast<float>(i % 40) * 5.0f, 160});
    in.mouse_move({static_cast<float>(i), 5});
    tw.step();
  }
  EXPECT_EQ(allocation_count() - before, 0);
  EXPECT_GT(ui.build_draw_list().size(), 40u);
  EXPECT_GT(s.value, 0.0f);
}

}  // namespace
}  // namespace corvane::testing
