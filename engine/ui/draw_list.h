#pragma once
// What the UI paints in one frame, for the renderer: commands in paint order (later on top),
// rects in screen pixels with the origin at the bottom left.
//
// Built once per frame by UiSystem::build_draw_list() (UiSystem::render calls it; a renderer may
// call it first, it is built only once per frame). Retained canvases come first, by sort_order
// then hierarchy order; the immediate-mode GUI of this frame's on_gui comes last, on top.
// The list owns its texts and holds its pictures, so it stays valid until the next build.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/vector.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_rect.h"

namespace corvane {

// Text.alignment values (content uses the numbers).
enum class TextAlignment : int32_t {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Image.fill_method values.
//   Horizontal: keeps fill_amount of the width, from the left (origin 0) or the right (1).
//   Vertical: keeps fill_amount of the height, from the bottom (0) or the top (1).
//   Radial360: a pie of fill_amount * 360 degrees about the rect centre, starting at the
//     bottom (origin 0), right (1), top (2) or left (3), sweeping clockwise when fill_clockwise.
// The picture is cropped (masked), never squeezed: texture coordinates follow the kept part.
enum class FillMethod : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

struct DrawRect {
  UiRect rect;
  Color color;                             // multiplies the picture (or is the fill colour)
  std::shared_ptr<const Picture> picture;  // null: a plain rect of color
  int fill_method = 0;                     // FillMethod
  float fill_amount = 1;                   // 0..1
  int fill_origin = 0;
  bool fill_clockwise = true;
  // Screen pixels per picture pixel (the canvas scale), for a nine-sliced picture's borders.
  Vec2 slice_scale{1, 1};
};

// One piece of a nine-sliced picture: where it goes and the part of the picture it shows
// (u from the left, v from the bottom, 0..1).
struct SlicePiece {
  UiRect rect;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// The pieces a nine-sliced picture is drawn with in r.rect, cut to `keep` (the part a fill
// leaves; r.rect without one): corners keep their size (border * slice_scale, shrunk evenly
// where the rect is smaller than both borders), edges stretch along their length, the centre
// both ways. Pieces of no area are left out. Returns how many were written.
int slice_pieces(const DrawRect& r, const UiRect& keep, SlicePiece (&out)[9]);

struct DrawText {
  std::string_view utf8;  // owned by the draw list
  float font_size = 14;   // pixels, after canvas and rect scaling; round as the font cache likes
  Color color;
  UiRect rect;        // the box the text is laid out in
  int alignment = 0;  // TextAlignment
};

class DrawList {
 public:
  using Rect = DrawRect;
  using Text = DrawText;
  enum class Kind : uint8_t { Rect, Text };
  struct Command {
    Kind kind;
    uint32_t index;  // into rects() or texts()
  };

  const std::vector<Command>& commands() const { return commands_; }
  const std::vector<DrawRect>& rects() const { return rects_; }
  const std::vector<DrawText>& texts() const { return texts_; }
  const DrawRect& rect(const Command& c) const { return rects_[c.index]; }
  const DrawText& text(const Command& c) const { return texts_[c.index]; }
  size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }
  Vec2 screen_size() const { return screen_size_; }

  // Building (UiSystem). Keeps capacity, so a steady frame allocates nothing.
  void clear(Vec2 screen_size);
  void add_rect(const DrawRect& r);
  void add_text(std::string_view utf8, float font_size, Color color, const UiRect& rect,
                int alignment);
  // Points the texts at the arena once it has stopped growing.
  void finish();

 private:
  std::vector<Command> commands_;
  std::vector<DrawRect> rects_;
  std::vector<DrawText> texts_;
  std::vector<std::pair<uint32_t, uint32_t>> text_spans_;  // offset, length in arena_
  std::string arena_;
  Vec2 screen_size_;
};

}  // namespace corvane
