#pragma once
// Tells a watcher what happens in an autoplayed mission: one line per notable event, read from
// the messages the game sends its announcer and HUD (the same cues a player hears).
#include <cstdio>

#include "engine/runtime/world.h"

namespace corvane::app {

// Installs itself as the world's message observer; lines go to `out` with the game time.
void narrate(World& world, std::FILE* out);

}  // namespace corvane::app
