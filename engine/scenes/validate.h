#pragma once
// Checks a whole content folder without running any game code: the build order
// (scenes/index.json), every scene in scenes/ and every template in templates/, with the
// assets they name. Lists every error, each naming its file and JSON path.
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/scenes/content_error.h"

namespace corvane {

class Content;

ValidationReport validate_content(const std::filesystem::path& content_dir);

// Rules of the game's own that a content folder must keep (beyond loading cleanly), run by
// validate_content after the load checks. Registered once at start-up, e.g. from a static
// initialiser; each appends its errors.
using ContentRule = void (*)(Content& content, std::vector<ContentError>& errors);
void add_content_rule(std::string_view name, ContentRule rule);

}  // namespace corvane
