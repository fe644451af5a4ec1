#pragma once
// Where the game's log lines go for a run, and closing --log when it ends.
#include "app/headless/options.h"

namespace corvane::app {

// Log lines go to --log when given, and to stderr when no file is given or with --verbose. A
// narrated run (the default command) keeps stderr for --verbose, so stdout and stderr hold only
// what a watcher reads. False (with a line on stderr) when the log file cannot be written.
bool route_log(const Options& options);

// Closes --log; a failed write turns a clean exit into 2.
int finish_log(int code);

}  // namespace corvane::app
