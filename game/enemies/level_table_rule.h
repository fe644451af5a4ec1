#pragma once
// A content rule: every per-level list of the mission set-up (the wave spawner's waves, wave
// sizes and vehicle quotas, the layouts and their slots) holds an entry for each level of the
// game, in the range the game needs. A short list would play its missing levels as wins with no
// waves. `corvane validate` runs it over every scene.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/scenes/content_error.h"
#include "game/core/game_state.h"

namespace corvane::game {

// Each list's entry 0 is unused, so a list holds kLevelCount + 1.

// Checks one scene document; a scene without a wave spawner or mission set-up has no tables.
void check_level_tables(const nlohmann::json& scene, std::string_view label,
                        std::vector<ContentError>& errors);

}  // namespace corvane::game
