#pragma once
// The immediate-mode GUI: call these from a component's on_gui. Each call records into this
// frame's draw list, on top of every canvas, in call order. Rects are screen pixels with the
// origin at the top left (x right, y down) and are not scaled by any canvas.
#include <string_view>

#include "engine/runtime/asset.h"
#include "engine/runtime/vector.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_rect.h"

namespace corvane {

struct GuiStyle {
  int font_size = 14;  // pixels
  Color text_color = Color::white();
  AssetRef<Picture> background;               // boxes and buttons; labels too when set
  Color background_color = Color::white();    // tints the background picture
  Color fill_color{0.1f, 0.1f, 0.1f, 0.75f};  // boxes and buttons without a background picture
  int alignment = static_cast<int>(TextAlignment::MiddleCenter);
};

class Gui {
 public:
  static void box(const UiRect& rect, std::string_view text = {}, const GuiStyle& style = {});
  static void label(const UiRect& rect, std::string_view text, const GuiStyle& style = {});
  // True in the frame a press that began inside rect is released inside it. Drawn darker while
  // held.
  static bool button(const UiRect& rect, std::string_view text, const GuiStyle& style = {});
  static void draw_texture(const UiRect& rect, const AssetRef<Picture>& picture,
                           Color color = Color::white());
  // Whether a screen point (bottom-left origin, as Input gives it) lies in a Gui rect.
  static bool hit_test(const UiRect& rect, Vec2 screen_point);
  static Vec2 screen_size();
  // A Gui rect (top-left origin) as a screen rect (bottom-left origin), and back.
  static UiRect to_screen(const UiRect& gui_rect);
};

}  // namespace corvane
