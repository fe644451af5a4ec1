/*
 * Records a frame's rects and texts as a flat list of commands, and cuts nine-sliced pictures into
 * pieces. A command holds just a kind and an index, so paint order lives in one array and the
 * payloads in two others. Text bytes share one arena that may move while it grows, so the order is
 * clear, then the adds, then finish before a text's utf8 is read. The slicing works from a
 * DrawRect alone and stores nothing in the list.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {
// Cuts along one axis: where the three bands start (in the rect) and the picture's matching
// texture coordinates.
struct Bands {
  float at[4];
  float tex[4];
};

Bands bands(float start, float length, float low, float high, float scale, float picture_size) {
  float a = low * scale, b = high * scale;
  // Borders that don't fit shrink by one factor and keep their proportion. Borders 10 and 30 at
  // scale 2 in a length of 40 want 20 + 60, so both halve to 10 and 30 and the middle band is
  // empty.
  if (a + b > length && a + b > 0) {
    const float shrink = length / (a + b);
    a *= shrink;
    b *= shrink;
  }
  return {{start, start + a, start + length - b, start + length},
          {0, low / picture_size, 1 - high / picture_size, 1}};
}
}  // namespace

int slice_pieces(const DrawRect& r, const UiRect& keep, SlicePiece (&out)[9]) {
  if (!r.picture) return 0;
  const PictureBorder& border = r.picture->border();
  const Vec2 size = r.picture->size();
  const Bands xs =
      bands(r.rect.x, r.rect.width, border.left, border.right, std::fabs(r.slice_scale.x), size.x);
  const Bands ys =
      bands(r.rect.y, r.rect.height, border.bottom, border.top, std::fabs(r.slice_scale.y), size.y);
  const float kx0 = keep.x, kx1 = keep.x + keep.width, ky0 = keep.y, ky1 = keep.y + keep.height;
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const float x0 = std::max(xs.at[i], kx0), x1 = std::min(xs.at[i + 1], kx1);
      const float y0 = std::max(ys.at[j], ky0), y1 = std::min(ys.at[j + 1], ky1);
      // Skips bands that shrank to nothing and pieces wholly outside keep.
      if (x1 <= x0 || y1 <= y0) continue;
      // Texture coordinates follow a piece cut by the fill, so the picture is cropped.
      auto u = [&](float x) {
        const float span = xs.at[i + 1] - xs.at[i];
        return xs.tex[i] + (xs.tex[i + 1] - xs.tex[i]) * (span > 0 ? (x - xs.at[i]) / span : 0);
      };
      auto v = [&](float y) {
        const float span = ys.at[j + 1] - ys.at[j];
        return ys.tex[j] + (ys.tex[j + 1] - ys.tex[j]) * (span > 0 ? (y - ys.at[j]) / span : 0);
      };
      out[n++] = {{x0, y0, x1 - x0, y1 - y0}, u(x0), v(y0), u(x1), v(y1)};
    }
  return n;
}

void DrawList::clear(Vec2 screen_size) {
  commands_.clear();
  rects_.clear();
  texts_.clear();
  text_spans_.clear();
  arena_.clear();
  screen_size_ = screen_size;
}

void DrawList::add_rect(const DrawRect& r) {
  commands_.push_back({Kind::Rect, static_cast<uint32_t>(rects_.size())});
  rects_.push_back(r);
}

void DrawList::add_text(std::string_view utf8, float font_size, Color color, const UiRect& rect,
                        int alignment) {
  commands_.push_back({Kind::Text, static_cast<uint32_t>(texts_.size())});
  // The offset must be taken before the append below. A view made here could dangle when a later
  // text reallocates the arena.
  text_spans_.emplace_back(static_cast<uint32_t>(arena_.size()),
                           static_cast<uint32_t>(utf8.size()));
  arena_.append(utf8);
  texts_.push_back(DrawText{{}, font_size, color, rect, alignment});
}

void DrawList::finish() {
  for (size_t i = 0; i < texts_.size(); ++i)
    texts_[i].utf8 = std::string_view(arena_).substr(text_spans_[i].first, text_spans_[i].second);
}

}  // namespace corvane
