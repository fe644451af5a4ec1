/*
 * Holds the constant play figures for each skill, converts skills to and from their names, and
 * produces the seeded random numbers. A name goes through skill_named to a Skill, which profile_of
 * turns into a reference to one of the constants here, so it stays valid for the whole run.
 * SkillDice stands apart from the profiles: each draw advances its state, so a seed repeats its
 * results only while the draws come in the same order.
 */
#include "app/autopilot/skill.h"

#include <cmath>

namespace corvane::app {

namespace {
using namespace std::string_view_literals;

// Keep in step with the table in README.md.
constexpr SkillProfile kStandard{};

constexpr SkillProfile kNovice{
    .reaction_seconds = 0.45f,
    .reaction_spread = 0.10f,
    .fitts_intercept = 0.15f,
    .fitts_slope = 0.20f,
    .overshoot = 0.25f,
    .tremor_degrees = 0.9f,
    .release_fire_after = 0.5f,
    .scope_beyond = 0,  // never opens the scope
    .lull_seconds = 0,  // reloads only when the clip is empty
    .lull_reload_below = 0,
    .crowd_for_air_strike = 6,
    .air_strike_below_health = 0.15f,
    .air_strike_not_before = 5,
    .med_kit_below_health = 0.3f,
    .items_kept = 2,
    .stats_wanted = {},
    .stats_count = 0,
};

// stats_count must equal the number of names filled in, and cannot exceed the array's three.
constexpr SkillProfile kAverage{
    .reaction_seconds = 0.30f,
    .reaction_spread = 0.06f,
    .fitts_intercept = 0.10f,
    .fitts_slope = 0.14f,
    .overshoot = 0.15f,
    .tremor_degrees = 0.5f,
    .release_fire_after = 0.3f,
    .scope_beyond = 100,
    .lull_seconds = 2.5f,
    .lull_reload_below = 0.35f,
    .crowd_for_air_strike = 5,
    .air_strike_below_health = 0.25f,
    .air_strike_not_before = 3,
    .med_kit_below_health = 0.4f,
    .items_kept = 1,
    .stats_wanted = {"clipsize"sv, "damage"sv, "stability"sv},
    .stats_count = 3,
};

constexpr SkillProfile kExpert{
    .reaction_seconds = 0.22f,
    .reaction_spread = 0.04f,
    .fitts_intercept = 0.05f,
    .fitts_slope = 0.10f,
    .overshoot = 0.08f,
    .tremor_degrees = 0.25f,
    .release_fire_after = 0.15f,
    .scope_beyond = 80,
    .lull_seconds = 1.5f,
    .lull_reload_below = 0.6f,
    .crowd_for_air_strike = 4,
    .air_strike_below_health = 0.3f,
    .air_strike_not_before = 2,
    .med_kit_below_health = 0.5f,
    .items_kept = 1,
    .stats_wanted = {"damage"sv, "clipsize"sv, "stability"sv},
    .stats_count = 3,
};
}  // namespace

// The match is exact and case-sensitive. "standard" gives nullopt too, so skill_name's result does
// not convert back for Skill::Standard.
std::optional<Skill> skill_named(std::string_view name) {
  if (name == "novice") return Skill::Novice;
  if (name == "average") return Skill::Average;
  if (name == "expert") return Skill::Expert;
  return std::nullopt;
}

std::string_view skill_name(Skill skill) {
  switch (skill) {
    case Skill::Novice:
      return "novice";
    case Skill::Average:
      return "average";
    case Skill::Expert:
      return "expert";
    case Skill::Standard:
      break;
  }
  return "standard";
}

const SkillProfile& profile_of(Skill skill) {
  switch (skill) {
    case Skill::Novice:
      return kNovice;
    case Skill::Average:
      return kAverage;
    case Skill::Expert:
      return kExpert;
    case Skill::Standard:
      break;
  }
  return kStandard;
}

float SkillDice::uniform() {
  // splitmix64: small, fast, and the same on every machine.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
  // and rounding cannot reach 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float SkillDice::normal() {
  // Four uniforms sum to mean 2, variance 1/3.
  const float sum = uniform() + uniform() + uniform() + uniform();
  // Dividing by the deviation sqrt(1/3) is multiplying by sqrt(3): a sum of 3 gives about 1.73,
  // and no result goes beyond about 3.46 either way.
  return (sum - 2.0f) * std::sqrt(3.0f);
}

}  // namespace corvane::app
