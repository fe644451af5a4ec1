#pragma once
// The saved progress a sweep's run of level L starts from: what a player who won each level
// before L once would hold. The rule:
//   coins    100 (a fresh install) + the mean reward of each level before, where a level's reward
//            is 10 × (4 × soldiers + helicopters) + 5 × humvees (the 3-5 coins a soldier at their
//            mean), soldiers being the opening ones plus waves × the mean wave size;
//   spent    on weapon 1's upgrades in a fixed order (kUpgradeOrder), each bought as soon as the
//            coins allow, never skipping ahead; the rest stays as "total_coins";
//   items    1 med kit and 1 air strike (the first-run counts), + 3 air strikes on level 10
//            (winning level 9 for the first time gives them; later levels find them spent);
//   progress "levels_unlocked" = L; from level 2 on both tutorials are done.
// The figures come from the content the runs read (the mission scene's spawner lists and the
// level layouts' opening enemies), so the rule follows the levels as they are balanced.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <vector>

namespace corvane::app {

struct LevelEconomy {
  double soldiers = 0;  // opening + waves × mean wave size
  int32_t helicopters = 0, humvees = 0;
  // 10 × (4 × soldiers + helicopters) + 5 × humvees, rounded down.
  int32_t mean_reward() const;
};

class StartingPrefs {
 public:
  // Reads the levels from content; a level it cannot read earns nothing, with one warning line
  // on `warnings` (the run of that level reports its own error).
  static StartingPrefs from_content(const std::filesystem::path& content, std::ostream& warnings);
  // Index 1 is level 1; index 0 is unused.
  explicit StartingPrefs(std::vector<LevelEconomy> levels) : levels_(std::move(levels)) {}

  // The prefs document (simple form) for a run of this level.
  nlohmann::json for_level(int32_t level) const;

 private:
  std::vector<LevelEconomy> levels_;
};

// The mean soldiers of one wave when its size is drawn in [1, bound) and held to [2, 10].
double mean_wave_size(int32_t bound);

}  // namespace corvane::app
