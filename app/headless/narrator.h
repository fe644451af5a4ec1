#pragma once
// Tells a watcher what happens in an autoplayed run: the scenes entered, the menu choices, and
// one line per notable event of the mission, read from the messages the game sends its menus,
// announcer and HUD (the same cues a player sees and hears).
#include <cstdio>

#include "engine/runtime/world.h"

namespace corvane::app {

// Installs itself as the world's message observer; lines go to `out` stamped with the seconds
// since launch, unscaled, so a pause or the kill-cam's slow motion never bends the clock.
void narrate(World& world, std::FILE* out);

}  // namespace corvane::app
