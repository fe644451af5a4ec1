#pragma once
// Runs what the options ask for and returns the process exit code: 0 done, 1 content errors
// (validate) or a failed screenshot, 2 a bad command line, file or script.
#include "app/headless/options.h"

namespace corvane::app {

int run(const Options& options);

}  // namespace corvane::app
