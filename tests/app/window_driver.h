#pragma once
// For the window tests (under Xvfb): a session in a real window that steps, taps controls the
// way a finger does and takes screenshots, and the pixel comparisons that prove something drawn.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/autopilot/autopilot.h"
#include "app/headless/options.h"
#include "app/headless/session.h"
#include "app_fixture.h"
#include "engine/render/png_reader.h"
#include "engine/render/window_front_end.h"
#include "engine/store/store.h"

namespace corvane::testing {

// A rect in pixels, bottom-left origin, as the UI lays out.
struct Area {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int size() const { return (x1 - x0) * (y1 - y0); }
};

// The screen rect of the object at that path; an empty area (and a failure) when it is missing.
Area area_of(World& world, std::string_view path);
// Pixels inside the area that differ noticeably between two screenshots.
int changed_pixels(const PngImage& a, const PngImage& b, Area area);

class WindowDriver {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;

  // Opens the window (of that size); false, with the reason, where there is no display.
  bool open(std::string& why, int width = kWidth, int height = kHeight);
  // Makes the session, lets `prepare` set stored keys and loads the first scene.
  void start(const app::Options& options, const std::function<void(Store&)>& prepare);
  // Each frame: window events, then `before_step` (an autopilot's feed, say), the step and the
  // render.
  void frames(int n, const std::function<void()>& before_step = {});
  // Frames with the autopilot feeding input, until `done` holds after one; false when it never
  // did within `most` frames (or a frame failed).
  bool autoplay_until(app::Autopilot& pilot, const std::function<bool()>& done, int most = 30 * 60);
  // A finger down on the control's centre, a frame, and up again.
  void tap(std::string_view path);
  // Two frames of the same state drawn, so whichever buffer the capture reads holds it; the
  // file stays in the temp folder, and is copied to CORVANE_SHOT_DIR when that is set. The UI
  // draw list is rebuilt once per frame, so UI changes need `new_frame` (zero-length frames:
  // nothing moves but per-frame easing); the 3D pass reads the scene as it is either way.
  PngImage shoot(const std::string& file_name, bool new_frame = true);

  World& world() { return session_->world(); }
  // Set once `start` has made it (so from `prepare` on).
  app::Session& session() { return *session_; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  int width_ = kWidth, height_ = kHeight;
  std::unique_ptr<WindowFrontEnd> front_;
  std::unique_ptr<app::Session> session_;
};

}  // namespace corvane::testing
