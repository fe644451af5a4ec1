#pragma once
// Process-wide values whose owning components belong to other subsystems (weapons, enemies,
// menus, ads, tutorials). They are kept here, under the owner's class name, so code on both
// sides shares one variable whichever lands first; an owner may re-export its value as a
// static reference member, e.g. `static inline int32_t& max_rockets =
// shared::enemy_spawner::max_rockets;`. Values owned by mission flow and the host bridge live on
// their own classes (MissionManager, GameManager1, MissionStarter, HostGateway, RewardController).
#include <cstdint>
#include <string>

namespace corvane::game::shared {

// Golden-bullet kill-cam: while set, soldiers and birds hold.
struct golden_effect_controller {
  static inline bool is_golden_bullet = false;
};

// zoom state of the gun in hand, shared by all guns.
struct Gun {
  static inline bool Zooming = false;
  static inline int32_t IndexZoom = 0;
};

// Look sensitivity; settings write twice the slider value.
struct MouseLook {
  static inline float sensitivity = 1.0f;
};

// Rockets the player may fire this mission; the wave spawner sets it per level.
struct enemy_spawner {
  static inline int32_t max_rockets = 0;
};

struct ingame_tutorial {
  static inline bool is_tutorial_running = false;
};

struct tut_manager_for_main_menu {
  static inline bool is_tut_running = false;
};

// Post-release ads and objects enabled.
struct read_date {
  static inline bool dev_release = false;
};

// Mission chosen on the mission panel.
struct main_menu_1 {
  static inline int32_t mission_no = 0;
};

// Outgoing links; the links component fills them from its settings.
struct links {
  static inline std::string rate_us_link;
  static inline std::string more_games_link;
  static inline std::string more_games_link1;
  static inline std::string privacy_link;
};

}  // namespace corvane::game::shared
