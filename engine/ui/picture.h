#pragma once
// Pictures: RGBA8 images rasterised in memory from small JSON recipes (content/pictures/*.json).
// All art is procedural; the renderer uploads pixels() as a texture.
//
// Recipe (coordinates and lengths in pixels of the picture, origin at its bottom left):
//   {"size": [64, 64],
//    "layers": [                                  // painted in order, each over the last
//      {"type": "solid", "color": C},
//      {"type": "linear_gradient", "from": C, "to": C, "angle": 90},   // degrees; 0 left to
//                                                 // right, 90 bottom to top (the default)
//      {"type": "radial_gradient", "center": [x, y], "radius": r, "inner": C, "outer": C},
//      {"type": "circle", "center": [x, y], "radius": r, "color": C, "stroke": w},
//      {"type": "rounded_rect", "rect": [x, y, w, h], "radius": r, "color": C, "stroke": w},
//      {"type": "line", "from": [x, y], "to": [x, y], "width": w, "color": C},
//      {"type": "polyline", "points": [[x, y], ...], "width": w, "color": C, "closed": false},
//      {"type": "polygon", "points": [[x, y], ...], "color": C}]}
//   C is [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa". "stroke" (optional,
//   default 0) outlines the shape with that width instead of filling it. Edges are
//   anti-aliased. Sizes run 1..2048. Unknown fields and wrong types are errors naming their
//   JSON path (e.g. "/layers/2/radius: expected a number").
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/asset.h"
#include "engine/runtime/vector.h"

namespace corvane {

class Picture : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "picture";
  static constexpr int kMaxSize = 2048;

  // rgba holds width * height * 4 bytes, rows top to bottom.
  Picture(int width, int height, std::vector<uint8_t> rgba);

  static std::shared_ptr<const Picture> solid(int width, int height, Color color);
  // Null on failure, with error naming the JSON path of the fault. The recipe is checked at
  // once and painted the first time the pixels are asked for.
  static std::shared_ptr<Picture> from_recipe(const nlohmann::json& recipe, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  // RGBA8, straight (not premultiplied) alpha, row 0 at the top, as image files and SDL
  // surfaces have it.
  const std::vector<uint8_t>& pixels() const {
    paint_now();
    return pixels_;
  }
  // Whether the pixels exist yet (a recipe paints on first use).
  bool painted() const { return !recipe_; }
  // Unique per picture in this process, for texture caches.
  uint64_t serial() const { return serial_; }
  // x from the left, y from the bottom; outside gives clear.
  Color pixel(int x, int y) const;

 private:
  Picture(int width, int height, std::shared_ptr<const nlohmann::json> recipe);
  void paint_now() const;

  int width_;
  int height_;
  mutable std::vector<uint8_t> pixels_;
  mutable std::shared_ptr<const nlohmann::json> recipe_;  // until painted
  mutable std::once_flag painted_;
  uint64_t serial_;
};

}  // namespace corvane
