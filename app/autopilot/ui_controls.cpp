/*
 * Looks objects up by path, click operation or component type, and turns an object into a point to
 * touch. screen_rect_of supplies the rect, visible_centre rejects what cannot be touched, and
 * control_centre adds the reason for a failure. Whether something else covers the point is not
 * tested here; Autopilot::tap_button does that with a raycast.
 */
#include "app/autopilot/ui_controls.h"

#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace corvane::app {

std::optional<UiRect> screen_rect_of(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* rect = o->get_component<RectTransform>()) return rect->screen_rect();
  return std::nullopt;
}

std::optional<Vec2> visible_centre(World& world, const GameObject& object) {
  if (!object.active_in_hierarchy()) return std::nullopt;
  auto rect = screen_rect_of(object);
  if (!rect || rect->width <= 0 || rect->height <= 0) return std::nullopt;
  Vec2 c = rect->center();
  Vec2 screen = UiSystem::screen_size_of(world);
  // Only the centre counts, so a partly visible control can pass. The far edges are excluded: on a
  // screen 1280 wide, x = 1280 fails.
  if (c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y) return std::nullopt;
  return c;
}

std::optional<Vec2> control_centre(World& world, std::string_view path, std::string& why) {
  GameObject* object = world.find(path);
  if (!object) {
    why = "no active object at \"" + std::string(path) + "\"";
    return std::nullopt;
  }
  if (!screen_rect_of(*object)) {
    why = "\"" + std::string(path) + "\" has no RectTransform";
    return std::nullopt;
  }
  auto centre = visible_centre(world, *object);
  // Also reached for a rect without area; on success why is left untouched.
  if (!centre) why = "\"" + std::string(path) + "\" is not on screen";
  return centre;
}

GameObject* find_button_calling(World& world, Name operation) {
  std::vector<Button*> buttons;
  world.find_objects_of_type<Button>(buttons);
  return find_button_calling(buttons, operation);
}

GameObject* find_button_calling(const std::vector<Button*>& buttons, Name operation) {
  for (Button* b : buttons) {
    if (!b->is_interactable()) continue;
    // One matching binding among several is enough, and the earliest such button in the list wins.
    for (const Binding& binding : b->on_click)
      if (binding.operation == operation) return &b->game_object();
  }
  return nullptr;
}

GameObject* find_object_with(World& world, std::string_view type_name, bool include_inactive) {
  std::vector<GameObject*> roots;
  world.roots(roots);
  // Depth first, in scene order.
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping an object drops its whole subtree, since its children are never pushed.
    if (o->destroyed() || (!include_inactive && !o->active_in_hierarchy())) continue;
    if (o->get_component(type_name)) return o;
    const auto& kids = o->children();
    // Pushed in reverse so the first child is popped first: for children A and B, A's subtree is
    // finished before B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

}  // namespace corvane::app
