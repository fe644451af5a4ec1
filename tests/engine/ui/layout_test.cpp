// Layout, hit order and the draw list: anchors, pivots, scaling, topmost hits, paint order,
// fills and the immediate-mode GUI.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/gui.h"
#include "engine/ui/picture.h"
#include "ui_fixture.h"

namespace corvane::testing {
namespace {

// Compares within a hundredth of a pixel, since scales such as the square root of 1.5 leave
// rounding in the results. A failure is reported inside this helper, so callers that loop over
// cases add a SCOPED_TRACE to name the case.
void expect_rect(const UiRect& got, const UiRect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

// The expected numbers in these tests rest on this canvas having scale 1 on a 1280x720 screen,
// with screen rects measured from the bottom left corner and y going up.
class Layout : public UiTest {
 protected:
  GameObject& root = canvas("hud");
};

// The anchors pick a point or a span of the parent, size_delta adds to that span, and the pivot is
// the point of the element that lands on the anchored position. For "top right corner" the anchor
// is (1280, 720), the offset moves the pivot to (1270, 710), and taking off the full 200x100 gives
// (1070, 610). For the stretched case the span of 1280 less 20 is 1260, which leaves 10 on each
// side.
TEST_F(Layout, AnchorsPivotAndScaleGiveTheScreenRect) {
  struct Case {
    const char* what;
    Vec2 screen, anchor_min, anchor_max, pivot, position, size;
    float scale;  // the element's own local scale
    UiRect want;
  };
  // When the two screen ratios differ, the canvas scale is their geometric mean. 1920x720 has
  // ratios 1.5 and 1, giving the root of 1.5; 1280x1440 has 1 and 2, giving the root of 2.
  const float s15 = std::sqrt(1.5f), s2 = std::sqrt(2.0f);
  const Case cases[] = {
      {"centred",
       {1280, 720},
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       1,
       {590, 335, 100, 50}},
      {"stretched with margins",
       {1280, 720},
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -20},
       1,
       {10, 10, 1260, 700}},
      {"top right corner",
       {1280, 720},
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {200, 100},
       1,
       {1070, 610, 200, 100}},
      {"bottom left offset",
       {1280, 720},
       {0, 0},
       {0, 0},
       {0, 0},
       {20, 30},
       {50, 50},
       1,
       {20, 30, 50, 50}},
      {"top bar", {1280, 720}, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, 1, {0, 640, 1280, 80}},
      {"scaled about its centre",
       {1280, 720},
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       2,
       {540, 310, 200, 100}},
      {"scaled about its corner",
       {1280, 720},
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 100},
       {100, 100},
       .5f,
       {100, 100, 50, 50}},
      {"double screen",
       {2560, 1440},
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       1,
       {1180, 670, 200, 100}},
      {"double screen stretched",
       {2560, 1440},
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -20},
       1,
       {20, 20, 2520, 1400}},
      {"wide screen",
       {1920, 720},
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 10},
       {100, 100},
       1,
       {10 * s15, 10 * s15, 100 * s15, 100 * s15}},
      {"tall screen",
       {1280, 1440},
       {1, 1},
       {1, 1},
       {1, 1},
       {0, 0},
       {100, 100},
       1,
       {1280 - 100 * s2, 1440 - 100 * s2, 100 * s2, 100 * s2}},
  };
  // The objects of earlier cases stay under the canvas, which is harmless because a rect depends
  // only on its own ancestors and the screen. No step runs between setting the fields and reading
  // the rect, so screen_rect() has to reflect new values at once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.set_screen_size(c.screen);
    GameObject& o = tw->create_object(c.what, &root);
    auto* rt = o.add_component<RectTransform>();
    rt->anchor_min = c.anchor_min;
    rt->anchor_max = c.anchor_max;
    rt->pivot = c.pivot;
    rt->anchored_position = c.position;
    rt->size_delta = c.size;
    // Local scale works about the pivot: 100x50 at scale 2 around the centre (640, 360) starts at
    // (540, 310), while a pivot of (0, 0) keeps the corner at (100, 100).
    o.transform().set_local_scale({c.scale, c.scale, 1});
    expect_rect(rt->screen_rect(), c.want);
  }
}

TEST_F(Layout, MatchChoosesBetweenWidthAndHeight) {
  Canvas& c = *root.get_component<Canvas>();
  // Match 0 takes the width ratio, 1920 / 1280 = 1.5, and match 1 the height ratio, 720 / 720 = 1.
  // Halfway is the geometric mean, about 1.2247; a plain average would give 1.25 and fail.
  const std::pair<float, float> cases[] = {{0.0f, 1.5f}, {1.0f, 1.0f}, {0.5f, std::sqrt(1.5f)}};
  for (auto [match, want] : cases) {
    c.match_width_or_height = match;
    EXPECT_NEAR(c.scale_for({1920, 720}), want, 1e-5f) << match;
  }
}

// Expand keeps the whole reference rect on screen: the smaller ratio, whatever the match.
TEST_F(Layout, ExpandTakesTheSmallerRatio) {
  Canvas& c = *root.get_component<Canvas>();
  c.screen_match_mode = static_cast<int32_t>(ScreenMatchMode::Expand);
  // A half match would show if Expand used it: 800x600 would then give about 0.72 instead of
  // 0.625.
  c.match_width_or_height = 0.5f;
  struct Case {
    Vec2 screen;
    float want;
  };
  // The cases let each side be the limit: 800x600 is held by its width (0.625 against 0.833),
  // 2560x1080 by its height (1.5 against 2).
  const Case cases[] = {{{800, 600}, 0.625f}, {{1280, 720}, 1.0f},  {{1920, 1080}, 1.5f},
                        {{2560, 1080}, 1.5f}, {{1280, 1024}, 1.0f}, {{640, 720}, 0.5f}};
  for (const Case& k : cases)
    EXPECT_NEAR(c.scale_for(k.screen), k.want, 1e-5f) << k.screen.x << "x" << k.screen.y;
}

// The panel is 200x100 at scale 2, so it covers 400x200 around (640, 360) and starts at (440,
// 260). Its children inherit both the origin and the scale, which turns the 20x20 corner into
// 40x40.
TEST_F(Layout, ScaleOfAParentCarriesToItsChildren) {
  GameObject& panel = element(root, "panel", {0, 0}, {200, 100});
  panel.transform().set_local_scale({2, 2, 1});
  GameObject& corner = element(panel, "corner", {0, 0}, {20, 20}, {0, 0}, {0, 0});
  GameObject& plain = tw->create_object("plain", &panel);  // no RectTransform: the parent's rect
  GameObject& inner = element(plain, "inner", {0, 0}, {0, 0}, {0, 0});
  // With the far anchor at (1, 1) and no size of its own, inner fills its parent rect. Matching
  // the panel's rect therefore shows that the plain object in between passes it through unchanged.
  inner.get_component<RectTransform>()->anchor_max = {1, 1};
  expect_rect(panel.get_component<RectTransform>()->screen_rect(), {440, 260, 400, 200});
  expect_rect(corner.get_component<RectTransform>()->screen_rect(), {440, 260, 40, 40});
  expect_rect(inner.get_component<RectTransform>()->screen_rect(), {440, 260, 400, 200});
}

TEST_F(Layout, TheTopmostRaycastTargetWins) {
  Image& back = image(root, "back", {0, 0}, {100, 100});
  Image& front = image(root, "front", {0, 0}, {100, 100});
  GameObject& high = canvas("popup", 5);     // made later, but also sorted above
  GameObject& low = canvas("underlay", -1);  // made last, sorted below everything
  Image& popup = image(high, "popup_image", {200, 0}, {100, 100});
  image(low, "under", {0, 0}, {400, 400});
  // back and front cover x 590 to 690, popup_image 790 to 890 and under 440 to 840. So centre
  // meets three images, right tests the popup's canvas, and edge at x 500 meets under alone.
  const Vec2 centre{640, 360}, right{840, 360}, edge{500, 360};
  struct Case {
    const char* what;
    void (*setup)(Image& back, Image& front, Image& popup);
    Vec2 at;
    const char* want;
  };
  // The three cases that take front out expect back, not under: the hit falls to the next image in
  // the same canvas before it reaches a lower canvas.
  const Case cases[] = {
      {"later sibling on top", [](Image&, Image&, Image&) {}, centre, "front"},
      {"not a raycast target", [](Image&, Image& f, Image&) { f.raycast_target = false; }, centre,
       "back"},
      {"inactive", [](Image&, Image& f, Image&) { f.game_object().set_active(false); }, centre,
       "back"},
      {"disabled graphic", [](Image&, Image& f, Image&) { f.set_enabled(false); }, centre, "back"},
      {"higher sort order", [](Image&, Image&, Image&) {}, right, "popup_image"},
      {"lower canvas under the rest", [](Image&, Image&, Image&) {}, edge, "under"},
      {"nothing there", [](Image&, Image&, Image&) {}, {5, 5}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup(back, front, popup);
    tw.step();
    GameObject* hit = ui.raycast(c.at);
    EXPECT_EQ(hit ? hit->name() : std::string("none"), c.want ? c.want : "none");
    // Undoes whatever the setup did to front, so that each case starts from the same scene.
    front.raycast_target = true;
    front.set_enabled(true);
    front.game_object().set_active(true);
  }
}

// The top canvas is filled first yet must paint last, because sort order comes before creation
// order. Within the hud a parent paints before its child and siblings follow in order: a, b,
// b_child, label, then t from the top canvas.
TEST_F(Layout, DrawListPaintsCanvasesBySortOrderThenHierarchy) {
  GameObject& top = canvas("top", 3);
  image(top, "t", {0, 0}, {10, 10}).color = Color::red();
  image(root, "a", {0, 0}, {10, 10}).color = Color::green();
  Image& b = image(root, "b", {0, 0}, {10, 10});
  b.color = Color::black();
  image(b.game_object(), "b_child", {0, 0}, {10, 10}).color = Color::yellow();
  Text& label = *element(root, "label", {0, 0}, {200, 40}).add_component<Text>();
  label.set_text("弹药 12");
  label.font_size = 14;
  label.alignment = static_cast<int>(TextAlignment::MiddleCenter);
  // Twice the reference size, so the canvas scale is 2: the font grows from 14 to 28, and the
  // 200x40 label becomes 400x80 around (1280, 720), starting at (1080, 680).
  ui.set_screen_size({2560, 1440});
  tw.step();

  const DrawList& list = ui.build_draw_list();
  ASSERT_EQ(list.size(), 5u);
  const Color want[] = {Color::green(), Color::black(), Color::yellow()};
  for (int i = 0; i < 3; ++i) {
    // The kind is asserted before the lookup, as rect() and text() each suit one kind of command.
    ASSERT_EQ(list.commands()[i].kind, DrawList::Kind::Rect);
    EXPECT_EQ(list.rect(list.commands()[i]).color, want[i]);
  }
  ASSERT_EQ(list.commands()[3].kind, DrawList::Kind::Text);
  const DrawText& t = list.text(list.commands()[3]);
  EXPECT_EQ(t.utf8, "弹药 12");
  EXPECT_FLOAT_EQ(t.font_size, 28.0f);
  EXPECT_EQ(t.alignment, static_cast<int>(TextAlignment::MiddleCenter));
  expect_rect(t.rect, {1080, 680, 400, 80});
  EXPECT_EQ(list.rect(list.commands()[4]).color, Color::red());
  EXPECT_EQ(list.screen_size(), (Vec2{2560, 1440}));

  // The list keeps its own copy of texts, so it stays whole whatever the component does next.
  label.set_text("a much longer text that would move the component's buffer");
  EXPECT_EQ(list.text(list.commands()[3]).utf8, "弹药 12");
}

// An unpainted object and its children leave the picture but stay live: still hit, still
// pressed; painted again, they come back; their siblings are drawn throughout.
TEST_F(Layout, AnUnpaintedSubtreeIsLeftOutOfThePictureButStillHit) {
  Image& panel = image(root, "panel", {0, 0}, {100, 100});
  panel.color = Color::green();
  Image& inner = image(panel.game_object(), "inner", {0, 0}, {20, 20});
  inner.color = Color::yellow();
  image(root, "sibling", {300, 0}, {10, 10}).color = Color::red();
  tw.step();
  ASSERT_EQ(ui.build_draw_list().size(), 3u);

  // Only the panel is marked, yet inner must vanish with it, which leaves one command of three.
  // The list is built again without a step, so the change has to count at once.
  ui.set_painted(panel.game_object(), false);
  EXPECT_FALSE(ui.painted(panel.game_object()));
  const DrawList& hidden = ui.build_draw_list();
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden.rect(hidden.commands()[0]).color, Color::red());
  tw.step();
  // The panel and inner both lie under this point; inner wins as the child, just as it would when
  // painted.
  EXPECT_EQ(ui.raycast({640, 360}), &inner.game_object()) << "touches still reach it";

  ui.set_painted(panel.game_object(), true);
  EXPECT_EQ(ui.build_draw_list().size(), 3u);
}

// Without a renderer nobody reads the draw list: frames build none and paint no picture, while
// hit tests still lay out. A renderer attached builds one a frame; pictures paint when read.
TEST_F(Layout, HeadlessFramesBuildNoDrawListAndPaintNothing) {
  std::string error;
  // Making a picture from a recipe only describes it; its pixels are not painted until something
  // reads them, as the next check shows.
  auto picture = Picture::from_recipe(
      nlohmann::json::parse(
          R"({"size": [8, 8], "layers": [{"type": "solid", "color": "#ff0000"}]})"),
      error);
  ASSERT_TRUE(picture) << error;
  EXPECT_FALSE(picture->painted());
  Button& b = button(root, "fire", {0, 0}, {200, 100});
  b.game_object().get_component<Image>()->sprite = AssetRef<Picture>(picture);
  b.on_click.push_back(bind(receiver_obj, "hit"));

  // Press and release fall in separate frames, so the click must come from hit tests made while no
  // draw list exists.
  in.touch_down(0, {640, 360});
  tw.step();
  in.touch_up(0, {640, 360});
  tw.step(5);
  EXPECT_EQ(receiver.calls, std::vector<std::string>{"hit"});  // hit tests laid out
  EXPECT_EQ(ui.draw_lists_built(), 0);
  EXPECT_FALSE(picture->painted());

  ui.set_drawing(true);
  tw.step(3);
  // The count started at 0 after six headless frames, so exactly 3 means one list for each step
  // since drawing was turned on.
  EXPECT_EQ(ui.draw_lists_built(), 3);
  EXPECT_FALSE(picture->painted());  // the list holds the picture; a renderer reads its pixels
  // Reading a pixel is what paints the picture, so the check that it is still unpainted has to
  // come before this line.
  EXPECT_EQ(picture->pixel(4, 4), Color::red());
  EXPECT_TRUE(picture->painted());
}

TEST_F(Layout, FillParametersReachTheDrawList) {
  auto pie = Picture::solid(8, 8, Color::white());
  struct Case {
    int method, origin;
    float amount, want_amount;
    bool clockwise;
  };
  // Method, origin and direction must arrive unchanged, while the amount is clamped to 0 to 1: 1.5
  // becomes 1 and -1 becomes 0.
  const Case cases[] = {{3, 2, 0.25f, 0.25f, false},
                        {3, 0, 1.5f, 1.0f, true},
                        {1, 1, 0.5f, 0.5f, true},
                        {2, 0, -1.0f, 0.0f, true}};
  for (const Case& c : cases) {
    Image& img = image(root, "cooldown", {0, 0}, {64, 64});
    img.set_sprite(pie);
    img.fill_method = c.method;
    img.fill_origin = c.origin;
    img.fill_amount = c.amount;
    img.fill_clockwise = c.clockwise;
    tw.step();
    const DrawList& list = ui.build_draw_list();
    ASSERT_EQ(list.rects().size(), 1u);
    const DrawRect& r = list.rects()[0];
    EXPECT_EQ(r.fill_method, c.method);
    EXPECT_EQ(r.fill_origin, c.origin);
    EXPECT_FLOAT_EQ(r.fill_amount, c.want_amount);
    EXPECT_EQ(r.fill_clockwise, c.clockwise);
    EXPECT_EQ(r.picture.get(), pie.get());
    expect_rect(r.rect, {608, 328, 64, 64});
    // Each case expects exactly one rect in the list, so its image has to go before the next case
    // adds another.
    tw->destroy(img.game_object());
  }
}

// ---- immediate-mode GUI -----------------------------------------------------------------------

struct GuiUser : Component {
  CORVANE_COMPONENT(GuiUser)
 public:
  int clicks = 0;
  bool pointer_in_box = false;
  AssetRef<Picture> icon;

 protected:
  // The order of these calls is the paint order that the tests below index by: box, button,
  // texture. Gui rects count y down from the top left corner, unlike canvas rects.
  void on_gui() override {
    GuiStyle style;
    style.font_size = 20;
    style.text_color = Color::yellow();
    Gui::box({0, 0, 300, 100}, "Wave 3", style);
    // The button reports a click through its return value, so clicks grows by one for each on_gui
    // call in which it returns true.
    if (Gui::button({20, 30, 100, 40}, "Fire", style)) ++clicks;
    Gui::draw_texture({400, 0, 32, 32}, icon, Color::red());
    pointer_in_box = Gui::hit_test({0, 0, 300, 100}, Input::mouse_position());
  }
};

// Converting a Gui rect to the screen takes 720 - y - height: the box lands at 620, the button at
// 720 - 30 - 40 = 650 and the texture at 688. The tap at (70, 670) is the middle of the button.
TEST_F(Layout, GuiButtonClicksOnceAndDrawsOnTopInScreenSpace) {
  image(root, "under", {0, 0}, {1280, 720});
  GuiUser& user = *tw->create_object("gui").add_component<GuiUser>();
  user.icon = Picture::solid(4, 4, Color::white());
  tw.step();
  // Gui (20, 30) from the top left is (20, 650) from the bottom left.
  tap({70, 670});
  EXPECT_EQ(user.clicks, 1);
  // Further frames without input must not report the same click again.
  tw.step(3);
  EXPECT_EQ(user.clicks, 1);
  drag_tap({70, 670}, {300, 300});  // released outside
  EXPECT_EQ(user.clicks, 1);

  // The box spans y 620 to 720 on screen, so a pointer at 700 is inside it only if the flipped y
  // axis is taken into account.
  in.mouse_move({10, 700});
  tw.step();
  EXPECT_TRUE(user.pointer_in_box);
  const DrawList& list = ui.build_draw_list();
  // under; box, its text; button, its text; texture.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.commands()[0].kind, DrawList::Kind::Rect);
  expect_rect(list.rect(list.commands()[1]).rect, {0, 620, 300, 100});
  EXPECT_EQ(list.text(list.commands()[2]).utf8, "Wave 3");
  EXPECT_FLOAT_EQ(list.text(list.commands()[2]).font_size, 20.0f);
  EXPECT_EQ(list.text(list.commands()[2]).color, Color::yellow());
  expect_rect(list.rect(list.commands()[3]).rect, {20, 650, 100, 40});
  EXPECT_EQ(list.text(list.commands()[4]).utf8, "Fire");
  const DrawRect& tex = list.rect(list.commands()[5]);
  EXPECT_EQ(tex.picture.get(), user.icon.get());
  EXPECT_EQ(tex.color, Color::red());
  expect_rect(tex.rect, {400, 688, 32, 32});
}

TEST_F(Layout, GuiButtonIsDarkerWhileHeld) {
  GuiUser& user = *tw->create_object("gui").add_component<GuiUser>();
  tw.step();
  // rects() leaves out texts, so index 0 is the box and index 1 the button. The colour is copied
  // because the list is built again below.
  const Color idle = ui.build_draw_list().rects()[1].color;
  in.touch_down(1, {70, 670});
  tw.step();
  const Color held = ui.build_draw_list().rects()[1].color;
  EXPECT_LT(held.r, idle.r);
  // The touch is still down, and a click counts only on release.
  EXPECT_EQ(user.clicks, 0);
}

}  // namespace
}  // namespace corvane::testing
