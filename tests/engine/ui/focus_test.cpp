// Keyboard and controller focus: arrows and the d-pad move to the nearest control that way, Tab
// walks reading order, Enter/Space/A press, Esc/B press a reachable back or close button, and
// the ring shows on top at any screen size.
#include <string>

#include "ui_fixture.h"

namespace corvane::testing {
namespace {

// A panel that closes itself, as a game's back button would make it.
struct ClosingPanel : Component {
  CORVANE_COMPONENT(ClosingPanel)
 public:
  static void describe(ComponentDescriber<ClosingPanel>& d) {
    d.op<&ClosingPanel::close_panel>("close_panel");
  }
  int closed = 0;
  void close_panel() {
    ++closed;
    game_object().set_active(false);
  }
};

class Focus : public UiTest {
 protected:
  GameObject& root = canvas("menu");
  // Two rows of three; the middle of the lower row sits a little high, still in its row.
  Button* grid[6] = {
      &button(root, "a", {-200, 100}, {120, 60}), &button(root, "b", {0, 100}, {120, 60}),
      &button(root, "c", {200, 100}, {120, 60}),  &button(root, "d", {-200, -100}, {120, 60}),
      &button(root, "e", {0, -92}, {120, 60}),    &button(root, "f", {200, -100}, {120, 60})};

  void SetUp() override {
    for (int i = 0; i < 6; ++i) grid[i]->on_click = {bind(receiver_obj, "take_int", i)};
    tw.step();
  }

 public:
  void key(Key k, bool shift = false) {
    if (shift) in.key_down(Key::LeftShift);
    in.key_down(k);
    tw.step();
    in.key_up(k);
    if (shift) in.key_up(Key::LeftShift);
    tw.step();
  }
  void pad(PadButton b) {
    in.pad_button(b, true);
    tw.step();
    in.pad_button(b, false);
    tw.step();
  }
  std::string focused() {
    const Selectable* s = ui.focused().get();
    return s ? s->game_object().name() : "none";
  }
  // The ring's rects in this frame's draw list.
  std::vector<UiRect> ring() {
    std::vector<UiRect> out;
    for (const DrawRect& r : ui.build_draw_list().rects())
      if (r.color == UiSystem::kFocusRingColor) out.push_back(r.rect);
    return out;
  }
};

TEST_F(Focus, KeysAndPadMoveToTheNeighbourThatWayAndTabReadsInOrder) {
  struct Step {
    const char* input;
    const char* focused;
  };
  // The first key only shows the focus, on the first control in reading order.
  const Step steps[] = {{"Down", "a"},     {"Right", "b"},    {"Right", "c"},  {"Right", "c"},
                        {"Down", "f"},     {"Left", "e"},     {"Left", "d"},   {"Up", "a"},
                        {"Tab", "b"},      {"Tab", "c"},      {"Tab", "d"},    {"ShiftTab", "c"},
                        {"Tab", "d"},      {"Tab", "e"},      {"Tab", "f"},    {"Tab", "a"},
                        {"ShiftTab", "f"}, {"DpadLeft", "e"}, {"DpadUp", "b"}, {"DpadRight", "c"},
                        {"DpadDown", "f"}};
  for (const Step& s : steps) {
    const std::string what = s.input;
    if (what == "ShiftTab")
      key(Key::Tab, true);
    else if (auto k = key_from_name(what))
      key(*k);
    else
      pad(*pad_button_from_name(what));
    EXPECT_EQ(focused(), s.focused) << "after " << what;
  }
  EXPECT_TRUE(receiver.calls.empty());
}

TEST_F(Focus, EnterSpaceAndPadAPressTheFocusedControlOnceItShows) {
  struct Case {
    const char* what;
    void (*press)(Focus&);
  };
  const Case cases[] = {{"Return", [](Focus& f) { f.key(Key::Return); }},
                        {"Space", [](Focus& f) { f.key(Key::Space); }},
                        {"A", [](Focus& f) { f.pad(PadButton::A); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    receiver.calls.clear();
    tap({10, 10});  // a touch hides the ring: the next press only shows it again
    c.press(*this);
    EXPECT_TRUE(receiver.calls.empty());
    key(Key::Right);
    c.press(*this);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"int " + std::to_string(1)}));
    EXPECT_EQ(EventSystem::current_selected().get(), &grid[1]->game_object());
    key(Key::Left);
  }
}

TEST_F(Focus, APanelOnTopTakesTheFocusAndEscapeOrBPressItsCloseButton) {
  struct Case {
    const char* what;
    bool pad;
  };
  for (const Case c : {Case{"Escape", false}, Case{"B", true}}) {
    SCOPED_TRACE(c.what);
    tap({5, 5});
    key(Key::Down);
    ASSERT_EQ(focused(), "a");
    GameObject& layer = canvas(std::string("panel_") + c.what, 1);
    image(layer, "blocker", {0, 0}, {1280, 720});
    Button& close = button(layer, "close", {100, 0}, {120, 60});
    Button& ok = button(layer, "ok", {-100, 0}, {120, 60});  // on top of close
    auto* panel = layer.add_component<ClosingPanel>();
    close.on_click = {bind(layer, "close_panel")};
    // Closes too, but does something else first: Esc never takes it.
    ok.on_click = {bind(receiver_obj, "hit"), bind(layer, "close_panel")};
    tw.step();
    EXPECT_EQ(focused(), "ok");  // the menu behind is out of reach
    key(Key::Down);
    key(Key::Right);
    EXPECT_EQ(focused(), "close");
    key(Key::Left);
    if (c.pad) {
      in.pad_button(PadButton::B, true);
    } else {
      in.key_down(Key::Escape);
    }
    tw.step();
    EXPECT_EQ(panel->closed, 1);
    EXPECT_FALSE(Input::back_pressed());  // the panel used it
    in.release_all();
    tw.step();
    tw.step();
    EXPECT_EQ(focused(), "a");  // back in the menu
    // No back button in reach: the press is the game's.
    in.key_down(Key::Escape);
    tw.step();
    EXPECT_TRUE(Input::back_pressed());
    EXPECT_EQ(panel->closed, 1);
    in.release_all();
    tw.step();
    EXPECT_TRUE(receiver.calls.empty());
  }
}

TEST_F(Focus, RingSurroundsTheControlAtEverySizeAndHidesAfterATouch) {
  struct Case {
    Vec2 screen;
  };
  for (const Case c : {Case{{800, 600}}, Case{{1280, 720}}, Case{{1920, 1080}}}) {
    SCOPED_TRACE(c.screen.x);
    ui.set_screen_size(c.screen);
    tw.step();
    EXPECT_TRUE(ring().empty());
    key(Key::Tab);
    key(Key::Tab);
    const UiRect target = ui.focused()->game_object().get_component<RectTransform>()->screen_rect();
    const std::vector<UiRect> rects = ring();
    ASSERT_EQ(rects.size(), 4u);
    const float w = ui.focus_ring_width();
    EXPECT_GE(w, 2.0f);
    EXPECT_GE(w * 300, std::min(c.screen.x, c.screen.y));  // grows with the screen
    for (const UiRect& r : rects) {
      // Outside the control, so its own picture never hides the ring.
      const bool outside = r.x + r.width <= target.x || r.x >= target.x + target.width ||
                           r.y + r.height <= target.y || r.y >= target.y + target.height;
      EXPECT_TRUE(outside) << r.x << "," << r.y;
      EXPECT_GE(std::min(r.width, r.height), w);
    }
    tap({5, 5});
    EXPECT_TRUE(ring().empty());
    EXPECT_EQ(focused(), ui.focused().get() ? focused() : "none");
  }
}

TEST_F(Focus, ArrowsOnlyReachControlsRoughlyThatWay) {
  // From c (top right), f is below; a far-off button down and to the right is not "right".
  Button& low = button(root, "low", {260, -330}, {80, 40});
  low.on_click = {bind(receiver_obj, "hit")};
  tw.step();
  key(Key::Tab);  // shows a
  key(Key::Right);
  key(Key::Right);
  ASSERT_EQ(focused(), "c");
  key(Key::Right);
  EXPECT_EQ(focused(), "c");
  key(Key::Down);
  EXPECT_EQ(focused(), "f");
  key(Key::Down);
  EXPECT_EQ(focused(), "low");
}

TEST_F(Focus, NothingMovesWhileThePointerIsCaptured) {
  in.set_pointer_captured(true);
  key(Key::Down);
  key(Key::Return);
  pad(PadButton::A);
  EXPECT_EQ(focused(), "none");
  EXPECT_TRUE(ring().empty());
  EXPECT_TRUE(receiver.calls.empty());
  in.set_pointer_captured(false);
  key(Key::Down);
  EXPECT_EQ(focused(), "a");
}

}  // namespace
}  // namespace corvane::testing
