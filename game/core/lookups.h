#pragma once
// Small lookups shared by game components: well-known objects by tag, and messages to them.
#include <cstdint>
#include <string_view>

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/name.h"
#include "engine/runtime/value.h"
#include "engine/runtime/world.h"

namespace corvane::game {

// The object carrying the main camera (click and effect sounds go there).
GameObject* main_camera_object(World& world);

// Sends to the first active object with that tag; returns false (and sends nothing) when there
// is none.
bool send_to_tagged(World& world, Name tag, Name message, const Value& arg = {});
// Sends to the main camera object, if there is one.
bool send_to_main_camera(World& world, Name message, const Value& arg = {});

}  // namespace corvane::game
