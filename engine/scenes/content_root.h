#pragma once
// Where content/ is: $CORVANE_CONTENT_DIR when set and not empty, else the source tree's
// content/ (fixed at build time) when it exists, else ./content.
#include <filesystem>

namespace corvane {

std::filesystem::path content_root();

}  // namespace corvane
