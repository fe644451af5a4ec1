#pragma once
// How well the autopilot plays. `Standard` is the autopilot as it always played (instant turns,
// no scatter); the other three play as a person of that skill: they take a moment to react, swing
// past a new target and settle, shake a little, and pick their fights and purchases as such a
// player would. The figures and where they come from are in this folder's README.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::app {

enum class Skill : uint8_t { Standard, Novice, Average, Expert };

// The share of an aimed swing taken by its first, fast move; the rest is the correction.
inline constexpr float kFirstMoveShare = 0.7f;

struct SkillProfile {
  // Seconds from a new target coming into view to the first turn toward it (mean, spread).
  float reaction_seconds = 0, reaction_spread = 0;
  // The turn toward a target: Fitts's law, seconds = intercept + slope * log2(distance/width + 1).
  float fitts_intercept = 0, fitts_slope = 0;
  // How far past the target the first swing goes, as a share of the turn.
  float overshoot = 0;
  // The hand's unsteadiness once settled, degrees (one standard deviation).
  float tremor_degrees = 0;
  // Seconds the fire button stays held after the crosshair slips off.
  float release_fire_after = 0.2f;
  // Targets this far (metres) are looked at through the scope.
  float scope_beyond = 0;
  // Seconds with nobody in sight, then a clip below this share is reloaded.
  float lull_seconds = 0, lull_reload_below = 0;
  // The air strike: soldiers in sight at once, health below which, not before this long in play.
  uint8_t crowd_for_air_strike = 4;
  float air_strike_below_health = 0.25f;
  float air_strike_not_before = 0;
  float med_kit_below_health = 0.5f;
  // Shopping: packs of items kept in stock, and the weapon stats raised in order (none: none).
  uint8_t items_kept = 1;
  std::array<std::string_view, 3> stats_wanted{};
  uint8_t stats_count = 0;
};

// "novice", "average", "expert"; nullopt for anything else.
std::optional<Skill> skill_named(std::string_view name);
std::string_view skill_name(Skill skill);
const SkillProfile& profile_of(Skill skill);

// The autopilot's own dice, seeded per run and skill: a person's hand, never the game's.
class SkillDice {
 public:
  explicit SkillDice(uint64_t seed) : state_(seed) {}
  // Uniform in [0, 1).
  float uniform();
  // Roughly normal, mean 0 and spread 1 (the sum of four uniforms, scaled).
  float normal();

 private:
  uint64_t state_;
};

}  // namespace corvane::app
