#pragma once
// Where UI objects sit on screen. Each level of the hierarchy has a rect in its own unscaled
// canvas units, and a mapping (offset + scale per axis) from those units to screen pixels, so
// RectTransform scale (from the object's Transform local_scale) carries down to children.
#include "engine/runtime/game_object.h"
#include "engine/ui/ui_rect.h"

namespace corvane {

class Canvas;
class RectTransform;
class Selectable;
class Toggle;

// The UI components of one object, found in one pass by exact type (no casts). Controls are
// Button, Slider and Toggle.
struct UiParts {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  Toggle* toggle = nullptr;
  Selectable* control = nullptr;
};
UiParts ui_parts(const GameObject& obj);

struct UiSpace {
  UiRect local;  // canvas units, in the parent's unscaled frame
  Vec2 offset;   // screen = offset + scale * local point
  Vec2 scale{1, 1};

  Vec2 to_screen(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
  UiRect screen() const;
};

// The whole screen in the units of a canvas with that scale.
UiSpace root_space(Vec2 screen, float canvas_scale);
// The space of obj, a child of the object whose space is parent: its RectTransform's rect, or
// the parent's rect when it has none.
UiSpace child_space(const UiSpace& parent, const GameObject& obj);
UiSpace child_space(const UiSpace& parent, const RectTransform& rt);
UiSpace child_space(const UiSpace& parent, const RectTransform* rt_or_null);
// Walks up to the outermost canvas. Outside any canvas the screen itself is the parent, scale 1.
UiSpace space_of(const GameObject& obj, Vec2 screen);
// Whether an ancestor (not obj itself) has a Canvas.
bool has_canvas_above(const GameObject& obj);

}  // namespace corvane
