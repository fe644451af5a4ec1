#pragma once
// `corvane play`: the game in a window, stepped at the display's rate. Without a display it says
// why and falls back to a headless autoplayed mission.
#include "app/headless/options.h"

namespace corvane {
class World;
}

namespace corvane::app {

// The options of the headless autoplayed run that stands in when no window can open: from the
// first scene (the advisory screen) through the menus to the end of a mission.
Options headless_fallback(const Options& options);

int run_window(const Options& options);

// What the window does when it loses the focus: a mission under way pauses, as its pause button
// would; a start panel, a pause or a verdict stays as it is.
void pause_mission(World& world);

}  // namespace corvane::app
