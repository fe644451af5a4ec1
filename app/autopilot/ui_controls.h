#pragma once
// Finds on-screen controls the way a player sees them: by object path, or by what the control
// does (the operation its click binding calls), and gives the point a finger would touch.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/name.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_rect.h"

namespace corvane {
class Button;
}

namespace corvane::app {

// The screen rect (pixels, bottom-left origin) of a UI object: its own RectTransform, or the
// nearest ancestor's (UI objects without one take their parent's rect).
std::optional<UiRect> screen_rect_of(const GameObject& object);

// The centre of the active control at that path; nullopt with `why` when it is missing,
// inactive or has no rect.
std::optional<Vec2> control_centre(World& world, std::string_view path, std::string& why);

// The first active, interactable button whose click calls `operation`, or null.
GameObject* find_button_calling(World& world, Name operation);
// The same among buttons already gathered (find_objects_of_type), for several asks in a row.
GameObject* find_button_calling(const std::vector<Button*>& buttons, Name operation);

// The first object (active only, unless asked) carrying a component registered under that type
// name, in scene order; null when there is none.
GameObject* find_object_with(World& world, std::string_view type_name,
                             bool include_inactive = false);

// The centre of the object's rect when it is active and on screen.
std::optional<Vec2> visible_centre(World& world, const GameObject& object);

}  // namespace corvane::app
