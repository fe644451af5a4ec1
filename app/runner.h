#pragma once
// Runs what the options ask for and returns the process exit code.
#include "app/options.h"

namespace corvane::app {

int run(const Options& options);

}  // namespace corvane::app
