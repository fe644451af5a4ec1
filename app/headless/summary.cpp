/*
 * Turns the totals of a headless run into a JSON document and writes it to a file as indented
 * text.
 */
#include "app/headless/summary.h"

#include "app/headless/output_file.h"

namespace corvane::app {

// The nested pairs become one JSON object. nlohmann::json keeps object keys sorted, so the file
// lists them alphabetically, not in the order written here.
nlohmann::json RunSummary::to_json() const {
  return {{"outcome", outcome},
          {"scene", scene},
          {"level", level},
          {"frames", frames},
          {"game_seconds", game_seconds},
          {"unscaled_seconds", unscaled_seconds},
          {"soldier_killed", soldier_killed},
          {"headshots", headshots},
          {"heli_destroyed", heli_destroyed},
          {"humvee_destroyed", humvee_destroyed},
          {"coins_earned", coins_earned},
          {"total_coins_after", total_coins_after},
          {"levels_unlocked_after", levels_unlocked_after},
          {"stopped_by", stopped_by},
          {"cap_seconds", cap_seconds},
          {"seed", seed},
          {"autoplay", autoplay},
          {"state_digest", state_digest}};
}

// Returns false with error filled when the file cannot be written.
bool write_summary(const RunSummary& s, const std::filesystem::path& file, std::string& error) {
  return write_file_or_report(file, s.to_json().dump(2) + "\n", "the summary", error);
}

}  // namespace corvane::app
