// Pictures of the shipped missions (each layout, and a kill-cam in flight) against the ones kept
// in golden/, so a change to the look is seen. The autopilot plays headless (reproducibly) to the
// frame, which is then drawn in a real window. Pictures are compared as 8x8-pixel block means, so
// a driver's rounding on edges passes and a moved, missing or recoloured thing does not.
// CORVANE_GOLDEN_UPDATE=1 rewrites the kept pictures; CORVANE_SHOT_DIR keeps the full frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/window_front_end.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/weapons/golden_bullet.h"
#include "png_reader.h"

namespace corvane {
namespace {

constexpr int kBlock = 8;
constexpr int kBlockTolerance = 12;           // levels of 255 a block's mean may move by
constexpr double kChangedBlocksMost = 0.015;  // of all blocks

struct Blocks {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Block means of an RGB picture, rows top to bottom.
Blocks block_means(const std::vector<uint8_t>& rgb, int width, int height) {
  Blocks b{width / kBlock, height / kBlock, {}};
  b.rgb.assign(static_cast<size_t>(b.width) * b.height * 3, 0);
  for (int by = 0; by < b.height; ++by)
    for (int bx = 0; bx < b.width; ++bx)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int y = 0; y < kBlock; ++y)
          for (int x = 0; x < kBlock; ++x)
            sum += rgb[(static_cast<size_t>(by * kBlock + y) * width + bx * kBlock + x) * 3 + c];
        b.rgb[(static_cast<size_t>(by) * b.width + bx) * 3 + c] =
            static_cast<uint8_t>(sum / (kBlock * kBlock));
      }
  return b;
}

// Blocks whose mean moved past the tolerance in any channel; -1 when the sizes differ.
int changed_blocks(const Blocks& a, const Blocks& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > kBlockTolerance) {
        ++n;
        break;
      }
  return n;
}

bool matches(const Blocks& a, const Blocks& b) {
  const int n = changed_blocks(a, b);
  return n >= 0 && n <= static_cast<int>(kChangedBlocksMost * a.width * a.height);
}

// A picture with some structure: a gradient sky over a darker ground, a few boxes.
std::vector<uint8_t> sample_picture(int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      const bool ground = y > h / 2;
      const bool box = ground && (x / 40) % 3 == 0 && y < h / 2 + 60;
      p[0] = static_cast<uint8_t>(box ? 180 : ground ? 90 : 120 + y * 100 / h);
      p[1] = static_cast<uint8_t>(box ? 60 : ground ? 80 : 150 + y * 80 / h);
      p[2] = static_cast<uint8_t>(box ? 40 : ground ? 70 : 220);
    }
  return rgb;
}

TEST(GoldenCompare, DriverNoisePassesARealChangeDoesNot) {
  constexpr int w = 320, h = 180;
  const std::vector<uint8_t> base = sample_picture(w, h);
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    bool passes;
  } cases[] = {
      {"the same picture", [](std::vector<uint8_t>&) {}, true},
      {"every pixel off by up to 3",
       [](std::vector<uint8_t>& p) {
         for (size_t i = 0; i < p.size(); ++i)
           p[i] = static_cast<uint8_t>(std::clamp(int(p[i]) + int(i * 7 % 7) - 3, 0, 255));
       },
       true},
      {"edges a pixel wider (rounding on box borders)",
       [&](std::vector<uint8_t>& p) {
         for (int y = h / 2 + 1; y < h / 2 + 60; ++y)
           for (int x = 40; x < w; x += 120)
             for (int c = 0; c < 3; ++c)
               p[(static_cast<size_t>(y) * w + x) * 3 + c] = base[(y * w + x - 1) * 3 + c];
       },
       true},
      {"a box gone",
       [&](std::vector<uint8_t>& p) {
         for (int y = h / 2 + 1; y < h / 2 + 60; ++y)
           for (int x = 0; x < 40; ++x)
             for (int c = 0; c < 3; ++c) p[(static_cast<size_t>(y) * w + x) * 3 + c] = 80;
       },
       false},
      {"the sky a shade darker",
       [&](std::vector<uint8_t>& p) {
         for (int y = 0; y <= h / 2; ++y)
           for (int x = 0; x < w; ++x) p[(static_cast<size_t>(y) * w + x) * 3 + 2] -= 30;
       },
       false},
      {"the view moved 16 pixels",
       [&](std::vector<uint8_t>& p) {
         for (int y = 0; y < h; ++y)
           for (int x = 0; x < w; ++x)
             for (int c = 0; c < 3; ++c)
               p[(static_cast<size_t>(y) * w + x) * 3 + c] =
                   base[(static_cast<size_t>(y) * w + (x + 16) % w) * 3 + c];
       },
       false},
  };
  const Blocks want = block_means(base, w, h);
  for (const Case& c : cases) {
    std::vector<uint8_t> got = base;
    c.change(got);
    EXPECT_EQ(matches(want, block_means(got, w, h)), c.passes)
        << c.name << ": " << changed_blocks(want, block_means(got, w, h)) << " blocks changed";
  }
}

std::unique_ptr<app::HeadlessRun> autoplayed(int level, int seed, std::string& error) {
  app::Options o;
  o.command = app::Command::Run;
  o.headless = true;
  o.autoplay = true;
  o.level = level;
  o.seed = seed;
  return app::HeadlessRun::create(o, error);
}

bool in_kill_cam(World& world) {
  auto* bullet = world.find_object_of_type<game::GoldenBullet>();
  return bullet && bullet->progress() > 0.3f;
}

TEST(GoldenPictures, EachLayoutAndAKillCam) {
  std::string why;
  if (!display_available(why)) GTEST_SKIP() << why << " (run through xvfb-run, as ctest does)";
  WindowOptions options;
  options.vsync = false;
  options.hidden = true;
  std::string error;
  auto window = WindowFrontEnd::open(options, error);
  ASSERT_TRUE(window) << error;
  const bool update = std::getenv("CORVANE_GOLDEN_UPDATE") != nullptr;
  const char* shots = std::getenv("CORVANE_SHOT_DIR");
  struct Case {
    const char* name;
    int level, seed;
    int frame;  // or 0: the first kill-cam a third along its flight
  } cases[] = {
      {"village", 1, 1, 240},   {"ridge", 2, 1, 240},    {"depot", 4, 1, 300},
      {"airfield", 10, 1, 180}, {"harbour", 12, 1, 300}, {"factory", 13, 1, 300},
      {"kill_cam", 3, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture quiet;
    auto run = autoplayed(c.level, c.seed, error);
    ASSERT_TRUE(run) << error;
    World& world = run->session().world();
    bool reached = false;
    for (int f = 1; f <= 60 * 90 && run->step(); ++f)
      if (c.frame ? f == c.frame : in_kill_cam(world)) {
        reached = true;
        break;
      }
    ASSERT_TRUE(reached) << "the run ended before its frame";
    // A second draw, so the effects in view have their sprites out.
    window->render(world);
    window->render(world);
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(window->renderer().read_pixels(rgb, w, h));
    if (shots) {
      std::filesystem::create_directories(shots);
      ASSERT_TRUE(write_png(std::filesystem::path(shots) / (std::string(c.name) + ".png"), w, h, 3,
                            rgb, error))
          << error;
    }
    const Blocks got = block_means(rgb, w, h);
    const std::filesystem::path kept =
        std::filesystem::path(CORVANE_GOLDEN_DIR) / (std::string(c.name) + ".png");
    if (update) {
      ASSERT_TRUE(write_png(kept, got.width, got.height, 3, got.rgb, error)) << error;
      continue;
    }
    testing::PngImage want;
    ASSERT_TRUE(testing::read_png_file(kept, want, error))
        << kept << ": " << error << " (CORVANE_GOLDEN_UPDATE=1 writes it)";
    ASSERT_EQ(want.channels, 3) << kept;
    const Blocks kept_blocks{want.width, want.height, want.pixels};
    const int n = changed_blocks(kept_blocks, got);
    EXPECT_TRUE(matches(kept_blocks, got))
        << kept << ": " << n << " of " << got.width * got.height
        << " blocks changed (CORVANE_SHOT_DIR keeps the frame to look at)";
  }
}

}  // namespace
}  // namespace corvane
