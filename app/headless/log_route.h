#pragma once
// Where the game's log lines go for a run, and closing --log when it ends.
#include "app/headless/options.h"

namespace corvane::app {

// Log lines go to stdout as they happen (echo_log, the default command), or to --log.
// False (with a line on stderr) when the log file cannot be written.
bool route_log(const Options& options);

// Closes --log; a failed write turns a clean exit into 2.
int finish_log(int code);

}  // namespace corvane::app
