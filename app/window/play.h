#pragma once
// `corvane play`: the game in a window, stepped at the display's rate. Without a display it says
// why and falls back to a headless autoplayed mission.
#include "app/headless/options.h"

namespace corvane::app {

// The options of the headless autoplayed run that stands in when no window can open: from the
// first scene (the advisory screen) through the menus to the end of a mission.
Options headless_fallback(const Options& options);

int run_window(const Options& options);

}  // namespace corvane::app
