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
//      {"type": "rounded_rect", "rect": [x, y, w, h], "radius": r, "color": C, "stroke": w,
//       "to": C},                                 // "to": shaded from color (bottom) to it (top)
//      {"type": "line", "from": [x, y], "to": [x, y], "width": w, "color": C},
//      {"type": "polyline", "points": [[x, y], ...], "width": w, "color": C, "closed": false},
//      {"type": "polygon", "points": [[x, y], ...], "color": C}]}
//   C is [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa". "stroke" (optional,
//   default 0) outlines the shape with that width instead of filling it. Edges are
//   anti-aliased. Sizes run 1..2048. Unknown fields and wrong types are errors naming their
//   JSON path (e.g. "/layers/2/radius: expected a number").
// Optional:
//   "density": 2          raster pixels per picture pixel (1..4, default 1): the recipe is
//                         painted that much finer, so it stays sharp on large windows; the
//                         picture keeps its size in UI units (size * density <= 2048).
//   "border": [l, b, r, t] nine-slice insets in picture pixels (left, bottom, right, top):
//                         drawn into a larger or smaller rect, the corners keep their size,
//                         the edges stretch along one axis and the centre fills the rest.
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

// Nine-slice insets, in picture pixels (UI units when drawn). All zero: stretched whole.
struct PictureBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Picture : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "picture";
  static constexpr int kMaxSize = 2048;
  static constexpr int kMaxDensity = 4;

  // rgba holds width * height * 4 bytes, rows top to bottom.
  Picture(int width, int height, std::vector<uint8_t> rgba);

  static std::shared_ptr<const Picture> solid(int width, int height, Color color);
  // Null on failure, with error naming the JSON path of the fault. The recipe is checked at
  // once and painted the first time the pixels are asked for.
  static std::shared_ptr<Picture> from_recipe(const nlohmann::json& recipe, std::string& error);

  // Raster size, in texture pixels (size * density).
  int width() const { return width_; }
  int height() const { return height_; }
  // Raster pixels per picture pixel; 1 for pictures not made from a recipe.
  int density() const { return density_; }
  // Size in picture pixels: the recipe's "size".
  Vec2 size() const {
    return {static_cast<float>(width_) / density_, static_cast<float>(height_) / density_};
  }
  const PictureBorder& border() const { return border_; }
  bool sliced() const { return border_.any(); }
  // Whether the recipe has shapes with edges (not only fills and gradients), which blur when
  // stretched past its raster size.
  bool has_edges() const { return has_edges_; }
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
  int density_ = 1;
  PictureBorder border_;
  bool has_edges_ = true;
  mutable std::vector<uint8_t> pixels_;
  mutable std::shared_ptr<const nlohmann::json> recipe_;  // until painted
  mutable std::once_flag painted_;
  uint64_t serial_;
};

}  // namespace corvane
