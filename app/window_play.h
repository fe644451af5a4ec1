#pragma once
// `corvane play`: the game in a window, stepped at the display's rate. Without a display it says
// why and falls back to a headless autoplayed mission.
#include "app/options.h"

namespace corvane::app {

// The options of the headless autoplayed mission that stands in when no window can open.
Options headless_fallback(const Options& options);

int run_window(const Options& options);

}  // namespace corvane::app
