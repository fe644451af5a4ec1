/*
 * Draws immediate-mode controls by passing rects and texts to the current world's UiSystem. A
 * drawing call finds the system, flips its rect from top-left to bottom-left origin, then records
 * the background before the text so that the text lands on top. Without a current world nothing is
 * drawn and a button reads as not clicked.
 */
#include "engine/ui/gui.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"

namespace corvane {

namespace {

// on_gui runs outside every system hook, so creating the system here is safe.
UiSystem* ui() {
  World* w = World::current();
  return w ? &w->system<UiSystem>() : nullptr;
}

Color darker(Color c) {
  return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
}

// A picture wins over the plain fill. Labels pass fill as false, so without a picture they get no
// background.
void background(UiSystem& u, const UiRect& r, const GuiStyle& style, bool held, bool fill) {
  if (style.background) {
    const Color c = held ? darker(style.background_color) : style.background_color;
    u.gui_rect(r, c, style.background.shared());
  } else if (fill) {
    u.gui_rect(r, held ? darker(style.fill_color) : style.fill_color, nullptr);
  }
}

}  // namespace

UiRect Gui::to_screen(const UiRect& g) {
  const Vec2 screen = screen_size();
  // On a screen 720 high, y 10 with height 30 becomes y 680, the rect's lower edge. The formula is
  // its own inverse.
  return {g.x, screen.y - g.y - g.height, g.width, g.height};
}

void Gui::box(const UiRect& rect, std::string_view text, const GuiStyle& style) {
  UiSystem* u = ui();
  if (!u) return;
  const UiRect r = to_screen(rect);
  background(*u, r, style, false, true);
  if (!text.empty()) u->gui_text(r, text, style);
}

void Gui::label(const UiRect& rect, std::string_view text, const GuiStyle& style) {
  UiSystem* u = ui();
  if (!u) return;
  const UiRect r = to_screen(rect);
  background(*u, r, style, false, false);
  u->gui_text(r, text, style);
}

bool Gui::button(const UiRect& rect, std::string_view text, const GuiStyle& style) {
  UiSystem* u = ui();
  if (!u) return false;
  const UiRect r = to_screen(rect);
  background(*u, r, style, u->gui_held(r), true);
  if (!text.empty()) u->gui_text(r, text, style);
  // Tested with the same flipped rect that was drawn, so the clickable area matches the visible
  // one.
  return u->gui_clicked(r);
}

void Gui::draw_texture(const UiRect& rect, const AssetRef<Picture>& picture, Color color) {
  UiSystem* u = ui();
  if (!u) return;
  if (!picture) {
    // Shared by all calls, so a missing picture logs once per run, not once per frame.
    static bool warned = false;
    if (!warned) log_engine("ui", "Gui::draw_texture was given no picture; nothing drawn");
    warned = true;
    return;
  }
  u->gui_rect(to_screen(rect), color, picture.shared());
}

bool Gui::hit_test(const UiRect& rect, Vec2 screen_point) {
  return to_screen(rect).contains(screen_point);
}

Vec2 Gui::screen_size() {
  World* w = World::current();
  return w ? UiSystem::screen_size_of(*w) : UiSystem::kDefaultScreen;
}

}  // namespace corvane
