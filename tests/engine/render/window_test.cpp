// The window front end under Xvfb: a small scene with a UI button and text, a screenshot, and its
// pixels; image fills, colour tints, pictures on shapes and fog read back the same way; and
// mouse events pumped into input and UI. ctest runs it through xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/png_reader.h"
#include "engine/render/primitive_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/window_front_end.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/test_world.h"

namespace corvane {
namespace {

struct ClickCounter : Component {
  CORVANE_COMPONENT(ClickCounter)
 public:
  static void describe(ComponentDescriber<ClickCounter>& d) {
    d.op<&ClickCounter::pressed>("pressed");
  }
  int clicks = 0;
  void pressed() { ++clicks; }
};
CORVANE_REGISTER_COMPONENT(ClickCounter);

constexpr Color kSkyTop{0.1f, 0.3f, 0.9f, 1};
constexpr Color kSkyBottom{0.9f, 0.9f, 0.9f, 1};
constexpr Color kButton{0.1f, 0.8f, 0.2f, 1};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!display_available(why)) GTEST_SKIP() << why << " (run through xvfb-run, as ctest does)";
    WindowOptions options;
    options.vsync = false;
    std::string error;
    window = WindowFrontEnd::open(options, error);
    ASSERT_TRUE(window) << error;
  }

  GameObject& ui_element(GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject& o = tw->create_object(name, &parent);
    auto* rt = o.add_component<RectTransform>();
    rt->anchor_min = rt->anchor_max = {0, 0};
    rt->pivot = {0, 0};
    rt->anchored_position = pos;
    rt->size_delta = size;
    return o;
  }

  // Sky, a lit red box in the middle, and a canvas with a green button (400,100 300x120 at the
  // 1280x720 reference) holding a dark label.
  void build_scene() {
    GameObject& cam = tw->create_object("camera");
    cam.set_tag("MainCamera");
    cam.transform().set_position({0, 0, -6});
    auto* c = cam.add_component<Camera>();
    c->background_top = kSkyTop;
    c->background_bottom = kSkyBottom;
    GameObject& sun = tw->create_object("sun");
    sun.transform().set_euler_angles({50, 30, 0});
    sun.add_component<Light>();
    GameObject& box = tw->create_object("box");
    box.transform().set_euler_angles({20, 30, 0});
    box.add_component<PrimitiveRenderer>()->color = {0.9f, 0.1f, 0.1f, 1};

    GameObject& canvas = tw->create_object("hud");
    canvas.add_component<Canvas>();
    GameObject& b = ui_element(canvas, "start", {400, 100}, {300, 120});
    b.add_component<Image>()->color = kButton;
    counter = tw->create_object("receiver").add_component<ClickCounter>();
    Binding on_click;
    on_click.target = Ref<GameObject>(&counter->game_object());
    on_click.operation = Name("pressed");
    b.add_component<Button>()->on_click.push_back(on_click);
    GameObject& label = ui_element(b, "label", {0, 0}, {300, 120});
    label.get_component<RectTransform>()->anchor_max = {1, 1};
    label.get_component<RectTransform>()->size_delta = {0, 0};
    auto* t = label.add_component<Text>();
    t->text = "START 开始";
    t->font_size = 40;
    t->color = {0.05f, 0.05f, 0.05f, 1};
    t->alignment = static_cast<int32_t>(TextAlignment::MiddleCenter);
    t->raycast_target = false;
  }

  void frame() {
    ASSERT_TRUE(window->pump(tw.world()));
    tw.step();
    window->render(tw.world());
  }

  // Saves the last frame as a PNG and reads it back.
  void capture(testing::PngImage& img) {
    auto file =
        std::filesystem::temp_directory_path() / ("corvane_window_" + std::to_string(::getpid()) +
                                                  "_" + std::to_string(shots_.size()) + ".png");
    shots_.push_back(file);
    ASSERT_TRUE(window->save_screenshot(file));
    std::string error;
    ASSERT_TRUE(testing::read_png_file(file, img, error)) << error;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
  }

  // Screenshots are kept for a look when something fails.
  void TearDown() override {
    for (const auto& f : shots_)
      if (!HasFailure() && !std::getenv("CORVANE_KEEP_SCREENSHOTS"))
        std::filesystem::remove(f);
      else
        std::cerr << "screenshot kept at " << f << "\n";
  }

  // A camera looking along +Z from z -6 at a flat sky, lit by ambient white only, so shapes show
  // their colour unchanged; and a 4x4 quad facing it at the origin.
  PrimitiveRenderer& flat_lit_quad() {
    GameObject& cam = tw->create_object("camera");
    cam.set_tag("MainCamera");
    cam.transform().set_position({0, 0, -6});
    camera = cam.add_component<Camera>();
    camera->background_top = camera->background_bottom = kFlatSky;
    settings = tw->create_object("look").add_component<RenderSettings>();
    settings->ambient_light = Color::white();
    tw->create_object("dark").add_component<Light>()->intensity = 0;
    GameObject& q = tw->create_object("quad");
    auto* r = q.add_component<PrimitiveRenderer>();
    r->set_shape(PrimitiveShape::Quad);
    r->size = {4, 4, 1};
    return *r;
  }

  // The pixel (from the top) where a world point lands.
  const uint8_t* pixel_at(const testing::PngImage& img, Vec3 world) {
    Vec3 s = camera->world_to_screen_point(world);
    return img.at(static_cast<int>(s.x), 719 - static_cast<int>(s.y));
  }

  static constexpr Color kFlatSky{0.2f, 0.3f, 0.9f, 1};
  testing::TestWorld tw;
  Camera* camera = nullptr;
  RenderSettings* settings = nullptr;
  std::vector<std::filesystem::path> shots_;
  std::unique_ptr<WindowFrontEnd> window;
  ClickCounter* counter = nullptr;
};

bool near(const uint8_t* px, const Color& c, int tol = 12) {
  auto ch = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return std::abs(px[0] - ch(c.r)) <= tol && std::abs(px[1] - ch(c.g)) <= tol &&
         std::abs(px[2] - ch(c.b)) <= tol;
}

std::string rgb(const uint8_t* px) {
  return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
}

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A picture of four flat quarters, so a probe tells which part of it was drawn where.
constexpr Color kLowerLeft{0.9f, 0.1f, 0.1f, 1}, kLowerRight{0.1f, 0.8f, 0.2f, 1},
    kUpperRight{0.1f, 0.2f, 0.9f, 1}, kUpperLeft{0.9f, 0.8f, 0.1f, 1};

// fx, fy from the bottom left, 0..1.
Color quarter_color(float fx, float fy) {
  if (fy < 0.5f) return fx < 0.5f ? kLowerLeft : kLowerRight;
  return fx < 0.5f ? kUpperLeft : kUpperRight;
}

std::shared_ptr<const Picture> quarters_picture() {
  constexpr int n = 64;
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)  // rows top to bottom
    for (int x = 0; x < n; ++x) {
      Color c = quarter_color((x + 0.5f) / n, 1 - (y + 0.5f) / n);
      uint8_t* p = px.data() + (y * n + x) * 4;
      p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
      p[3] = 255;
    }
  return std::make_shared<const Picture>(n, n, std::move(px));
}

TEST_F(WindowTest, ScreenshotShowsSkyBoxButtonAndText) {
  build_scene();
  frame();
  frame();
  testing::PngImage img;
  capture(img);
  if (HasFatalFailure()) return;

  // Sky by height: the camera looks level with 60 degrees of view, so the top of the middle
  // column (30 degrees up) is the top colour and the middle row, the horizon, the bottom colour;
  // below it, a haze darker than the horizon but far from the top colour.
  EXPECT_TRUE(near(img.at(640, 0), kSkyTop)) << rgb(img.at(640, 0));
  EXPECT_FALSE(near(img.at(5, 0), kSkyTop)) << "a corner is lower than the top middle";
  EXPECT_TRUE(near(img.at(5, 359), kSkyBottom)) << rgb(img.at(5, 359));
  EXPECT_LT(img.at(5, 600)[0], img.at(5, 359)[0]);
  EXPECT_GT(img.at(5, 600)[0], img.at(5, 0)[0] + 60);

  // The box: reddish at the screen centre.
  const uint8_t* mid = img.at(640, 360);
  EXPECT_GT(mid[0], 80);
  EXPECT_LT(mid[1], mid[0] / 2);

  // The button fills its rect (x 400..700, y 100..220 from the bottom) and nothing outside it.
  auto top_row = [&](int y_from_bottom) { return 719 - y_from_bottom; };
  EXPECT_TRUE(near(img.at(405, top_row(105)), kButton));
  EXPECT_TRUE(near(img.at(695, top_row(215)), kButton));
  EXPECT_FALSE(near(img.at(395, top_row(105)), kButton));
  EXPECT_FALSE(near(img.at(405, top_row(95)), kButton));
  EXPECT_FALSE(near(img.at(705, top_row(215)), kButton));

  // The label: dark pixels inside the button, around its centre line.
  int dark = 0;
  for (int y = top_row(200); y <= top_row(120); ++y)
    for (int x = 420; x < 680; ++x)
      if (img.at(x, y)[1] < 100) ++dark;
  EXPECT_GT(dark, 200) << "no text drawn on the button";
  EXPECT_EQ(window->renderer().stats().objects, 1);
}

// Each cell is a grey backdrop with a filled image of the four-quarter picture over it. A probe
// (fractions of the cell from its bottom left) must show the picture's own colour there when
// filled, since fills crop the picture rather than squeeze it, and the backdrop when not.
TEST_F(WindowTest, ImageFillsKeepTheirPartOfThePicture) {
  struct Probe {
    float x, y;
    bool filled;
  };
  // Quarter centres, lower left, lower right, upper right, upper left, from a "1010" pattern.
  auto quarters = [](const char* on) {
    const float at[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    std::vector<Probe> p;
    for (int i = 0; i < 4; ++i) p.push_back({at[i][0], at[i][1], on[i] == '1'});
    return p;
  };
  struct Case {
    const char* name;
    FillMethod method;
    float amount;
    int origin;
    bool clockwise;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"none ignores amount", FillMethod::None, 0.3f, 0, true, quarters("1111")},
      {"horizontal from left",
       FillMethod::Horizontal,
       0.5f,
       0,
       true,
       {{0.1f, 0.25f, true}, {0.4f, 0.75f, true}, {0.6f, 0.25f, false}, {0.9f, 0.75f, false}}},
      {"horizontal from right",
       FillMethod::Horizontal,
       0.3f,
       1,
       true,
       {{0.8f, 0.25f, true}, {0.9f, 0.75f, true}, {0.6f, 0.25f, false}, {0.2f, 0.75f, false}}},
      {"vertical from bottom",
       FillMethod::Vertical,
       0.5f,
       0,
       true,
       {{0.25f, 0.1f, true}, {0.75f, 0.4f, true}, {0.25f, 0.6f, false}, {0.75f, 0.9f, false}}},
      {"vertical from top",
       FillMethod::Vertical,
       0.3f,
       1,
       true,
       {{0.25f, 0.8f, true}, {0.75f, 0.9f, true}, {0.25f, 0.6f, false}, {0.75f, 0.2f, false}}},
      {"radial bottom clockwise", FillMethod::Radial360, 0.25f, 0, true, quarters("1000")},
      {"radial bottom anticlockwise", FillMethod::Radial360, 0.25f, 0, false, quarters("0100")},
      {"radial right clockwise", FillMethod::Radial360, 0.25f, 1, true, quarters("0100")},
      {"radial right anticlockwise", FillMethod::Radial360, 0.25f, 1, false, quarters("0010")},
      {"radial top clockwise", FillMethod::Radial360, 0.25f, 2, true, quarters("0010")},
      {"radial top anticlockwise", FillMethod::Radial360, 0.25f, 2, false, quarters("0001")},
      {"radial left clockwise", FillMethod::Radial360, 0.25f, 3, true, quarters("0001")},
      {"radial left anticlockwise", FillMethod::Radial360, 0.25f, 3, false, quarters("1000")},
      {"radial three quarters", FillMethod::Radial360, 0.75f, 0, true, quarters("1011")},
      {"radial half", FillMethod::Radial360, 0.5f, 1, false, quarters("0011")},
      // An eighth from the bottom, clockwise: the wedge between straight down and the corner.
      {"radial eighth",
       FillMethod::Radial360,
       0.125f,
       0,
       true,
       {{0.4f, 0.1f, true}, {0.1f, 0.4f, false}, {0.6f, 0.1f, false}}},
      {"radial empty", FillMethod::Radial360, 0, 0, true, quarters("0000")},
      {"radial full", FillMethod::Radial360, 1, 0, true, quarters("1111")},
  };
  constexpr Color kBackdrop{0.5f, 0.5f, 0.5f, 1};
  constexpr float kCell = 140;
  auto cell = [](int i) { return Vec2{20.0f + (i % 8) * 158.0f, 20.0f + (i / 8) * 170.0f}; };
  const auto picture = quarters_picture();
  GameObject& canvas = tw->create_object("hud");
  canvas.add_component<Canvas>();
  int i = 0;
  for (const Case& c : cases) {
    ui_element(canvas, "backdrop", cell(i), {kCell, kCell}).add_component<Image>()->color =
        kBackdrop;
    auto* img = ui_element(canvas, c.name, cell(i), {kCell, kCell}).add_component<Image>();
    img->sprite = picture;
    img->fill_method = static_cast<int32_t>(c.method);
    img->fill_amount = c.amount;
    img->fill_origin = c.origin;
    img->fill_clockwise = c.clockwise;
    ++i;
  }
  frame();
  testing::PngImage shot;
  capture(shot);
  if (HasFatalFailure()) return;
  i = 0;
  for (const Case& c : cases) {
    const Vec2 at = cell(i++);
    for (const Probe& p : c.probes) {
      const uint8_t* px =
          shot.at(static_cast<int>(at.x + p.x * kCell), 719 - static_cast<int>(at.y + p.y * kCell));
      const Color want = p.filled ? quarter_color(p.x, p.y) : kBackdrop;
      EXPECT_TRUE(near(px, want)) << c.name << " at (" << p.x << ", " << p.y << "): got " << rgb(px)
                                  << (p.filled ? ", want the picture" : ", want none");
    }
  }
}

// A white button with round corners (radius 12, inside a 4 px margin) drawn narrow and wide.
// Nine-sliced, its corners are the same on both: along rows near the top edge the first lit
// pixel is as far in on the wide button as on the narrow one. Stretched whole (no border) the
// wide button's corners smear wider, which the same measure shows.
TEST_F(WindowTest, NineSlicedCornersKeepTheirRadiusOnNarrowAndWideButtons) {
  auto button_picture = [](bool sliced) {
    std::string error;
    auto p = Picture::from_recipe(
        nlohmann::json::parse(
            std::string(R"({"size": [48, 48], "density": 2, )") +
            (sliced ? R"("border": [18, 18, 18, 18], )" : "") +
            R"("layers": [{"type": "rounded_rect", "rect": [4, 4, 40, 40], "radius": 12,
                           "color": "#ffffff"}]})"),
        error);
    EXPECT_NE(p, nullptr) << error;
    return std::shared_ptr<const Picture>(p);
  };
  struct Case {
    const char* name;
    bool sliced;
    bool same_corners;
  };
  const Case cases[] = {{"nine-sliced", true, true}, {"stretched whole", false, false}};
  GameObject& canvas = tw->create_object("hud");
  canvas.add_component<Canvas>();
  ui_element(canvas, "backdrop", {0, 0}, {1280, 720}).add_component<Image>()->color =
      Color::black();
  // Bottom-left corners and widths of the two buttons of each case, 96 high.
  constexpr float kHeight = 96, kNarrow = 120, kWide = 900;
  auto place = [](int i, bool wide) { return Vec2{40, 40.0f + i * 260.0f + (wide ? 130 : 0)}; };
  for (int i = 0; i < 2; ++i)
    for (bool wide : {false, true})
      ui_element(canvas, "button", place(i, wide), {wide ? kWide : kNarrow, kHeight})
          .add_component<Image>()
          ->sprite = button_picture(cases[i].sliced);
  frame();
  testing::PngImage shot;
  capture(shot);
  if (HasFatalFailure()) return;
  // How far in from the button's left edge the first lit pixel is, on the row `down` pixels
  // below its top.
  auto inset = [&](Vec2 at, int down) {
    const int y = 719 - (static_cast<int>(at.y + kHeight) - 1 - down);
    for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x + kNarrow / 2); ++x)
      if (shot.at(x, y)[0] > 128) return x - static_cast<int>(at.x);
    return -1;
  };
  for (int i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    int widest_gap = 0;
    for (int down : {10, 12, 14, 16}) {
      const int narrow = inset(place(i, false), down), wide = inset(place(i, true), down);
      ASSERT_GE(narrow, 0) << c.name << ": nothing lit " << down << " px below the top";
      // Nothing lit within the narrow button's half: the wide one's corner is far wider.
      const int gap = wide < 0 ? static_cast<int>(kNarrow) : std::abs(narrow - wide);
      widest_gap = std::max(widest_gap, gap);
    }
    if (c.same_corners)
      EXPECT_LE(widest_gap, 1) << c.name << ": the corners differ on the narrow and wide button";
    else
      EXPECT_GT(widest_gap, 4) << c.name << ": the measure cannot tell squeezed corners";
  }
}

// Material colours by property name on a shape lit by white ambient only, so the pixel is the
// colour drawn; a faded tint blends over the flat sky.
TEST_F(WindowTest, ColourPropertiesTintTheShape) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, Color>> set;
    Color want;
  };
  const Case cases[] = {
      {"colour", {{"_Color", {0.8f, 0.2f, 0.2f, 1}}}, {0.8f, 0.2f, 0.2f, 1}},
      {"tint over white", {{"_TintColor", {0.5f, 1, 0.5f, 1}}}, {0.5f, 1, 0.5f, 1}},
      {"tint times colour",
       {{"_Color", {0.8f, 0.6f, 0.4f, 1}}, {"_TintColor", {0.5f, 0.5f, 1, 1}}},
       {0.4f, 0.3f, 0.4f, 1}},
      {"tint alpha fades",
       {{"_Color", {1, 0.1f, 0.1f, 1}}, {"_TintColor", {1, 1, 1, 0.5f}}},
       mix({1, 0.1f, 0.1f, 1}, kFlatSky, 0.5f)},
      {"colour alpha fades",
       {{"_Color", {0.1f, 0.9f, 0.1f, 0.25f}}},
       mix({0.1f, 0.9f, 0.1f, 1}, kFlatSky, 0.75f)},
      {"other names do not draw", {{"_EmissionColor", {0, 0, 0, 1}}}, Color::white()},
  };
  PrimitiveRenderer& quad = flat_lit_quad();
  for (const Case& c : cases) {
    quad.set_color("_Color"_n, Color::white());
    quad.set_color("_TintColor"_n, Color::white());
    for (const auto& [property, colour] : c.set) quad.set_color(Name(property), colour);
    frame();
    testing::PngImage shot;
    capture(shot);
    if (HasFatalFailure()) return;
    const uint8_t* px = pixel_at(shot, {0, 0, 0});
    EXPECT_TRUE(near(px, c.want, 8)) << c.name << ": got " << rgb(px);
  }
}

// "_MainTex" lays the picture over the quad upright and unmirrored, and can be swapped.
TEST_F(WindowTest, MainTexPictureSwapsOnTheShape) {
  struct Case {
    const char* name;
    const char* property;
    std::shared_ptr<const Picture> picture;
    bool quarters;  // else every probe shows want
    Color want;
  };
  const Case cases[] = {
      {"quarters", "_MainTex", quarters_picture(), true, {}},
      {"swapped to a solid", "_MainTex", Picture::solid(8, 8, kUpperLeft), false, kUpperLeft},
      {"back to quarters", "_MainTex", quarters_picture(), true, {}},
      {"other names do not draw", "_DetailTex", Picture::solid(8, 8, kLowerLeft), false,
       Color::white()},
  };
  PrimitiveRenderer& quad = flat_lit_quad();
  for (const Case& c : cases) {
    quad.set_texture("_MainTex"_n, {});
    quad.set_texture(Name(c.property), c.picture);
    frame();
    testing::PngImage shot;
    capture(shot);
    if (HasFatalFailure()) return;
    for (float fx : {0.25f, 0.75f})
      for (float fy : {0.25f, 0.75f}) {
        const uint8_t* px = pixel_at(shot, {fx * 4 - 2, fy * 4 - 2, 0});
        const Color want = c.quarters ? quarter_color(fx, fy) : c.want;
        EXPECT_TRUE(near(px, want, 8))
            << c.name << " at (" << fx << ", " << fy << "): got " << rgb(px);
      }
  }
}

// Linear fog by distance from the camera: none before the start, all of it past the end.
TEST_F(WindowTest, FogBlendsByDistance) {
  constexpr Color kShape{0.1f, 0.2f, 0.8f, 1}, kFog{0.9f, 0.6f, 0.1f, 1};
  struct Case {
    const char* name;
    bool fog;
    float distance;
    float fogged;
  };
  const Case cases[] = {
      {"off", false, 25, 0},
      {"before the start", true, 8, 0},
      {"a quarter in", true, 12.5f, 0.25f},
      {"three quarters in", true, 17.5f, 0.75f},
      {"past the end", true, 25, 1},
  };
  PrimitiveRenderer& quad = flat_lit_quad();
  quad.color = kShape;
  settings->fog_color = kFog;
  settings->fog_start_distance = 10;
  settings->fog_end_distance = 20;
  for (const Case& c : cases) {
    settings->fog = c.fog;
    quad.transform().set_position({0, 0, c.distance - 6});
    frame();
    testing::PngImage shot;
    capture(shot);
    if (HasFatalFailure()) return;
    const uint8_t* px = pixel_at(shot, quad.transform().position());
    EXPECT_TRUE(near(px, mix(kShape, kFog, c.fogged), 8)) << c.name << ": got " << rgb(px);
  }
}

// The sun casts a shadow: ground under a floating box is darker than open ground, and stays
// so while the camera turns (the shadow map moves in whole texels, not with the view).
TEST_F(WindowTest, SunShadowFallsUnderABoxAndHoldsAsTheViewTurns) {
  GameObject& cam = tw->create_object("camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 6, -6});
  camera = cam.add_component<Camera>();
  GameObject& sun = tw->create_object("sun");
  sun.transform().set_euler_angles({90, 0, 0});  // straight down
  sun.add_component<Light>();
  GameObject& ground = tw->create_object("ground");
  ground.transform().set_euler_angles({90, 0, 0});
  auto* g = ground.add_component<PrimitiveRenderer>();
  g->set_shape(PrimitiveShape::Quad);
  g->size = {40, 40, 1};
  g->color = {0.4f, 0.4f, 0.4f, 1};
  GameObject& box = tw->create_object("box");
  box.transform().set_position({0, 1.5f, 0});
  box.add_component<PrimitiveRenderer>();
  const Vec3 shaded{0, 0, -0.3f}, open{2.5f, 0, -0.3f};
  for (float yaw : {-8.0f, 0.0f, 8.0f}) {
    cam.transform().set_euler_angles({45, yaw, 0});
    frame();
    testing::PngImage shot;
    capture(shot);
    if (HasFatalFailure()) return;
    const uint8_t* dark = pixel_at(shot, shaded);
    const uint8_t* lit = pixel_at(shot, open);
    EXPECT_LT(dark[0] * 4, lit[0] * 3)
        << "yaw " << yaw << ": shade " << rgb(dark) << ", open " << rgb(lit);
  }
}

// Edges are smoothed by MSAA (or FXAA, asked for by CORVANE_AA): a tilted white square on a
// black sky leaves in-between greys along its edges, and none when smoothing is off.
TEST_F(WindowTest, EdgesAreSmoothedUnlessSmoothingIsOff) {
  struct Case {
    const char* aa;
    Renderer::Smoothing want;
  } cases[] = {{"msaa", Renderer::Smoothing::Msaa},
               {"fxaa", Renderer::Smoothing::Fxaa},
               {"off", Renderer::Smoothing::None}};
  for (const Case& c : cases) {
    window.reset();
    setenv("CORVANE_AA", c.aa, 1);
    WindowOptions options;
    options.vsync = false;
    std::string error;
    window = WindowFrontEnd::open(options, error);
    unsetenv("CORVANE_AA");
    ASSERT_TRUE(window) << error;
    if (c.want == Renderer::Smoothing::Msaa && window->renderer().samples() == 0) {
      std::cerr << "no multisampling here; FXAA stands in\n";
      EXPECT_EQ(window->renderer().smoothing(), Renderer::Smoothing::Fxaa);
      continue;
    }
    EXPECT_EQ(window->renderer().smoothing(), c.want) << c.aa;
    if (!camera) {
      PrimitiveRenderer& quad = flat_lit_quad();
      camera->background_top = camera->background_bottom = {0, 0, 0, 1};
      quad.transform().set_euler_angles({0, 0, 17});
    }
    frame();
    testing::PngImage shot;
    capture(shot);
    if (HasFatalFailure()) return;
    int between = 0;
    for (int y = 100; y < 620; ++y)
      for (int x = 300; x < 980; ++x)
        if (shot.at(x, y)[0] > 40 && shot.at(x, y)[0] < 215) ++between;
    if (c.want == Renderer::Smoothing::None)
      EXPECT_EQ(between, 0) << c.aa;
    else
      EXPECT_GT(between, 300) << c.aa;
  }
}

// An effect's sprites stand in for its parts when it says so: a glowing burst where a black
// ball was, beside one that keeps its ball.
TEST_F(WindowTest, EmitterSpritesReplaceTheEffectsParts) {
  PrimitiveRenderer& quad = flat_lit_quad();
  quad.set_enabled(false);
  struct Case {
    const char* name;
    const char* replaces;
    float x;
    bool black;  // the ball shows
  } cases[] = {{"parts kept", "", -1.5f, true}, {"parts replaced", "parts", 1.5f, false}};
  for (const Case& c : cases) {
    GameObject& fx = tw->create_object(c.name);
    fx.transform().set_position({c.x, 0, 0});
    auto* ball = fx.add_component<PrimitiveRenderer>();
    ball->set_shape(PrimitiveShape::Sphere);
    ball->color = {0, 0, 0, 1};
    auto* e = fx.add_component<ParticleEmitter>();
    e->replaces = c.replaces;
    e->burst = c.black ? 0 : 30;
    e->life = 5;
    e->speed = 0.1f;
    e->start_size = e->end_size = 0.4f;
    e->start_color = e->end_color = {1, 0.6f, 0.2f, 1};
    e->additive = true;
    e->lit = false;
  }
  frame();
  frame();
  testing::PngImage shot;
  capture(shot);
  if (HasFatalFailure()) return;
  for (const Case& c : cases) {
    const uint8_t* px = pixel_at(shot, {c.x, 0, 0});
    if (c.black)
      EXPECT_LT(px[0], 20) << c.name << ": " << rgb(px);
    else
      EXPECT_GT(px[0], 200) << c.name << ": " << rgb(px);
  }
  EXPECT_EQ(window->renderer().stats().particles, 30);
}

TEST_F(WindowTest, MouseActsAsFingerZeroAndClicksTheButton) {
  build_scene();
  frame();
  auto push_button = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.which = 0;
    SDL_PushEvent(&e);
  };
  // Window pixel (500, 560) from the top is (500, 159) from the bottom: inside the button.
  push_button(SDL_MOUSEBUTTONDOWN, 500, 560);
  frame();
  InputSystem& input = tw->system<InputSystem>();
  const Touch* t = input.find_touch(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  EXPECT_EQ(t->position, (Vec2{500, 159}));
  push_button(SDL_MOUSEBUTTONUP, 500, 560);
  frame();
  t = input.find_touch(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Ended);
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(WindowTest, ResizeReachesTheUiScreenSize) {
  build_scene();
  frame();
  EXPECT_EQ(tw->system<UiSystem>().screen_size(), (Vec2{1280, 720}));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_PushEvent(&e);  // the drawable size is read back from the window itself
  frame();
  EXPECT_EQ(tw->system<UiSystem>().screen_size(), window->size());
}

// F11 and Alt+Enter switch full screen and back to the windowed size; losing the focus is told
// once.
TEST_F(WindowTest, FullScreenKeysAndFocusLoss) {
  build_scene();
  frame();
  const WindowPlacement windowed = window->placement();
  EXPECT_FALSE(windowed.fullscreen);
  EXPECT_EQ(windowed.width, 1280);
  EXPECT_EQ(windowed.height, 720);
  auto push_key = [](SDL_Keycode key, Uint16 mod) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      e.key.keysym.mod = mod;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
  };
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool toggles;
  };
  const Case cases[] = {{SDLK_F11, 0, true},
                        {SDLK_RETURN, KMOD_LALT, true},
                        {SDLK_KP_ENTER, KMOD_RALT, true},
                        {SDLK_RETURN, 0, false},
                        {SDLK_F10, 0, false}};
  for (const Case& c : cases) {
    const bool before = window->fullscreen();
    push_key(c.key, c.mod);
    frame();
    EXPECT_EQ(window->fullscreen(), c.toggles ? !before : before) << SDL_GetKeyName(c.key);
    // Full screen keeps the windowed size to come back to.
    EXPECT_EQ(window->placement().width, windowed.width) << SDL_GetKeyName(c.key);
    EXPECT_EQ(window->placement().height, windowed.height) << SDL_GetKeyName(c.key);
  }
  EXPECT_TRUE(window->fullscreen()) << "three switches from windowed";
  window->set_fullscreen(false);
  frame();
  EXPECT_FALSE(window->placement().fullscreen);

  EXPECT_FALSE(window->take_focus_lost());
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  frame();
  EXPECT_TRUE(window->take_focus_lost());
  EXPECT_FALSE(window->take_focus_lost()) << "told once";
}

}  // namespace
}  // namespace corvane
