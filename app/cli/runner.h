#pragma once
// Runs what the options ask for and returns the process exit code: 0 done, 1 content errors
// (validate) or a sweep with failed runs, 2 a bad command line, file, script or output.
#include <functional>

#include "app/headless/options.h"

namespace corvane::app {

int run(const Options& options);

// The last resort around the whole program: an exception nothing else caught becomes one line
// on stderr and exit 2, never an abort.
int run_guarded(const std::function<int()>& body);

}  // namespace corvane::app
