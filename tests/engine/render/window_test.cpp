// The window front end under Xvfb: a small scene with a UI button and text, a screenshot, and its
// pixels; and mouse events pumped into input and UI. ctest runs it through xvfb-run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/png_reader.h"
#include "engine/render/primitive_renderer.h"
#include "engine/render/window_front_end.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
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
    c->background_bottom = {0.9f, 0.9f, 0.9f, 1};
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

  testing::TestWorld tw;
  std::unique_ptr<WindowFrontEnd> window;
  ClickCounter* counter = nullptr;
};

bool near(const uint8_t* px, const Color& c, int tol = 12) {
  auto ch = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return std::abs(px[0] - ch(c.r)) <= tol && std::abs(px[1] - ch(c.g)) <= tol &&
         std::abs(px[2] - ch(c.b)) <= tol;
}

TEST_F(WindowTest, ScreenshotShowsSkyBoxButtonAndText) {
  build_scene();
  frame();
  frame();
  auto file = std::filesystem::temp_directory_path() /
              ("corvane_window_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window->save_screenshot(file));
  testing::PngImage img;
  std::string error;
  ASSERT_TRUE(testing::read_png_file(file, img, error)) << error;
  // Kept for a look when something fails.
  struct Cleanup {
    std::filesystem::path f;
    ~Cleanup() {
      if (!::testing::Test::HasFailure() && !std::getenv("CORVANE_KEEP_SCREENSHOTS"))
        std::filesystem::remove(f);
      else
        std::cerr << "screenshot kept at " << f << "\n";
    }
  } cleanup{file};
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  // Sky: the top row is the top colour; lower rows fade toward the bottom colour.
  EXPECT_TRUE(near(img.at(5, 0), kSkyTop))
      << int(img.at(5, 0)[0]) << "," << int(img.at(5, 0)[1]) << "," << int(img.at(5, 0)[2]);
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

}  // namespace
}  // namespace corvane
