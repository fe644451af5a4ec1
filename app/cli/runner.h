#pragma once
// Runs what the options ask for and returns the process exit code: 0 done, 1 content errors
// (validate) or a failed screenshot, 2 a bad command line, file or script.
#include "app/headless/options.h"

namespace corvane::app {

int run(const Options& options);

// Log lines go to stdout as they happen (echo_log, the default command), or to --log.
// False (with a line on stderr) when the log file cannot be written.
bool route_log(const Options& options);

}  // namespace corvane::app
