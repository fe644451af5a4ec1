#pragma once
// A content rule: a level whose helicopter or humvee quota is above 0 must have start
// positions for that vehicle in its layout, or its mission would wait for ever for a vehicle
// that never comes. `corvane validate` runs it over every scene.
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/scenes/content.h"
#include "engine/scenes/content_error.h"

namespace corvane::game {

// Checks one scene document: its wave spawner's quotas against the layouts its mission set-up
// lists per level.
void check_vehicle_quotas(Content& content, const nlohmann::json& scene, std::string_view label,
                          std::vector<ContentError>& errors);

}  // namespace corvane::game
