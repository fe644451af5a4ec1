/*
 * Runs a session in a real window for the tests and compares what it draws. A test calls `open`,
 * then `start`, and only then steps, taps or captures, since those use the window and session the
 * first two make. Taps and autoplay advance through `frames`, so their input meets the same event,
 * step and render order, while `shoot` draws outside it and pumps no events. Fatal checks return
 * only from the function they stand in, so callers must test for failure themselves.
 */
#include "window_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/autopilot/ui_controls.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/runtime/game_object.h"
#include "engine/services/services.h"

namespace corvane::testing {

Area area_of(World& world, std::string_view path) {
  GameObject* o = world.find(path);
  EXPECT_NE(o, nullptr) << path;
  auto r = o ? app::screen_rect_of(*o) : std::nullopt;
  if (!r) return {};
  return {int(r->x), int(r->y), int(r->x + r->width), int(r->y + r->height)};
}

int changed_pixels(const PngImage& a, const PngImage& b, Area r) {
  const int width = std::min(a.width, b.width), height = std::min(a.height, b.height);
  int changed = 0;
  for (int y = std::max(0, r.y0); y < std::min(height, r.y1); ++y)
    for (int x = std::max(0, r.x0); x < std::min(width, r.x1); ++x) {
      // Areas count y from the bottom and `at` takes rows from the top: in a 720-line image y = 0
      // reads row 719.
      const uint8_t* p = a.at(x, a.height - 1 - y);
      const uint8_t* q = b.at(x, b.height - 1 - y);
      // The three channel differences are summed: 8 + 8 + 8 = 24 still counts as unchanged, 25 as
      // changed.
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
    }
  return changed;
}

bool WindowDriver::open(std::string& why, int width, int height) {
  AudioSystem::use_headless();
  WindowOptions window;
  window.width = width_ = width;
  window.height = height_ = height;
  front_ = WindowFrontEnd::open(window, why);
  return front_ != nullptr;
}

void WindowDriver::start(const app::Options& options, const std::function<void(Store&)>& prepare) {
  std::string error;
  app::Options o = options;
  o.command = app::Command::Play;
  o.data_dir = dir_.path().string();
  session_ = app::Session::create(o, false, error);
  ASSERT_TRUE(session_) << error;
  session_->services().set_clipboard_writer(&WindowFrontEnd::set_clipboard_text);  // as play does
  // Stored keys must be in place before the scene loads, or its start-up code would miss them.
  if (prepare) prepare(session_->store());
  ASSERT_TRUE(session_->load_first_scene(o, error)) << error;
}

void WindowDriver::frames(int n, const std::function<void()>& before_step) {
  World& w = world();
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(front_->pump(w));
    if (before_step) before_step();
    w.step(1.0f / 30);
    session_->between_frames(1.0f / 30);
    front_->render(w);
  }
}

bool WindowDriver::autoplay_until(app::Autopilot& pilot, const std::function<bool()>& done,
                                  int most) {
  for (int frame = 0; frame < most; ++frame) {
    frames(1, [&] { pilot.feed(1.0f / 30); });
    // A failed check inside `frames` only ends that call; without this the loop would go on and
    // ask `done` about a broken frame.
    if (::testing::Test::HasFatalFailure()) return false;
    if (done()) return true;
  }
  return false;
}

void WindowDriver::tap(std::string_view path) {
  World& w = world();
  std::string why;
  auto at = app::control_centre(w, path, why);
  ASSERT_TRUE(at) << path << ": " << why;
  // Down and up must carry the same finger id, with a step between them so that the press is seen.
  w.system<InputSystem>().touch_down(7, *at);
  frames(1);
  w.system<InputSystem>().touch_up(7, *at);
  frames(2);
}

PngImage WindowDriver::shoot(const std::string& file_name, bool new_frame) {
  for (int i = 0; i < 2; ++i) {
    if (new_frame) world().step(0);
    front_->render(world());
  }
  std::string error;
  const auto file = dir_.path() / file_name;
  EXPECT_TRUE(front_->save_screenshot(file, error)) << error;
  if (const char* keep = std::getenv("CORVANE_SHOT_DIR")) {
    std::filesystem::create_directories(keep);
    std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  PngImage image;
  EXPECT_TRUE(read_png_file(file, image, error)) << error;
  EXPECT_EQ(image.width, width_);
  EXPECT_EQ(image.height, height_);
  return image;
}

}  // namespace corvane::testing
