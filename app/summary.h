#pragma once
// The --summary document of a headless run.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace corvane::app {

struct RunSummary {
  std::string outcome = "none";  // "won", "lost" or "none" (the mission did not end)
  std::string scene;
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

  nlohmann::json to_json() const;
};

bool write_summary(const RunSummary& s, const std::filesystem::path& file, std::string& error);

}  // namespace corvane::app
