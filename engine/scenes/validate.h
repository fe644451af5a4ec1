#pragma once
// Checks a whole content folder without running any game code: the build order
// (scenes/index.json), every scene in scenes/ and every template in templates/, with the
// assets they name. Lists every error, each naming its file and JSON path.
#include <filesystem>

#include "engine/scenes/content_error.h"

namespace corvane {

ValidationReport validate_content(const std::filesystem::path& content_dir);

}  // namespace corvane
