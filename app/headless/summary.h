#pragma once
// The --summary document of a headless run.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace corvane::app {

struct RunSummary {
  // The last mission the run played (app/mission_watch.h): "won", "lost" or "none" (it did not
  // end); level and counts are that mission's.
  std::string outcome = "none";
  std::string scene;  // where the run ended
  int32_t level = 0;
  int64_t frames = 0;
  double game_seconds = 0;      // scaled time
  double unscaled_seconds = 0;  // frames × frame time
  int32_t soldier_killed = 0;
  int32_t headshots = 0;
  int32_t heli_destroyed = 0;
  int32_t humvee_destroyed = 0;
  int32_t coins_earned = 0;
  int32_t total_coins_after = 0;
  int32_t levels_unlocked_after = 0;
  // "frames", "seconds", "end", "cap" (the safety limit) or "quit".
  std::string stopped_by;
  double cap_seconds = 0;
  uint64_t seed = 0;
  bool autoplay = false;
  // Objects and store at the end (app/state_digest.h): one comparison for "the same run".
  std::string state_digest;

  nlohmann::json to_json() const;
};

bool write_summary(const RunSummary& s, const std::filesystem::path& file, std::string& error);

}  // namespace corvane::app
