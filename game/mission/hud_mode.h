#pragma once
// The HUD's screen mode, which other components read every frame to gate play.
#include <cstdint>
#include <string_view>

namespace corvane::game {

enum class HudMode : int32_t {
  StartPanel = -1,  // the start panel is up, time frozen
  Playing = 0,
  Paused = 1,
  Ended = 2,  // the result panel is up
};

inline std::string_view name_of(HudMode mode) {
  switch (mode) {
    case HudMode::StartPanel:
      return "StartPanel";
    case HudMode::Playing:
      return "Playing";
    case HudMode::Paused:
      return "Paused";
    case HudMode::Ended:
      return "Ended";
  }
  return "Unknown";
}

}  // namespace corvane::game
