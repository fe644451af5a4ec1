#pragma once
// The game's process-wide values, by lifetime: what one mission owns (reset when a mission scene
// loads) and what lives as long as the process (choices carried between scenes). Components keep
// their own state; only values that several subsystems or scenes share live here.
#include <cstdint>
#include <string>

#include "game/core/control_bindings.h"

namespace corvane::game {

// The campaign's levels: three missions of ten. Winning the last ends the campaign.
inline constexpr int32_t kLevelCount = 30;

struct MissionState {
  // Kills and vehicles of this mission, read by the HUD, the end check and the summary.
  int32_t soldier_killed = 0;
  int32_t headshots = 0;
  int32_t heli_destroyed = 0;
  int32_t humvee_destroyed = 0;
  // The spawner has sent its last wave.
  bool waves_completed = false;
  // Rockets the player may fire this mission; the wave spawner sets it per level.
  int32_t max_rockets = 0;
  // Zoom of the gun in hand, shared by all guns.
  bool zooming = false;
  int32_t zoom_index = 0;
  // Golden-bullet kill-cam: while set, soldiers and birds hold.
  bool golden_bullet_running = false;
  // The look ignores the level's limits (the start swing, scripted views).
  bool ignore_look_limits = false;
  bool tutorial_running = false;
};

// Outgoing links; the links component fills them from its settings.
struct OutgoingLinks {
  std::string rate_us;
  std::string more_games;
  std::string more_games_alt;
  std::string privacy;
};

// What the host offered the share call on Android, bound once at start.
struct ShareHost {
  // The tool class name, empty when the host has none.
  std::string tool_class;
  bool has_player_class = false;
  bool has_activity = false;
};

struct ProcessState {
  // The level being played or about to be; chosen in the menus or on the command line.
  int32_t level_no = 0;
  int32_t weapon_upgrade_no = 0;
  // Mission chosen on the mission panel.
  int32_t mission_no = 0;
  // Audible until the menu reads the stored volumes (a mission started directly).
  float sound_volume = 1.0f;
  float music_volume = 1.0f;
  // The result screen's next button asks the menu to open level selection.
  bool open_weapon_selection = false;
  // Background voice-overs may play; stays true once a mission has started.
  bool voice_overs_enabled = false;
  // Look sensitivity; settings write twice the slider value.
  float look_sensitivity = 1.0f;
  // Desktop look and scope: mouse up looks down, and the right button toggles the scope rather
  // than holding it.
  bool invert_look_y = false;
  bool scope_toggle = false;
  // What each action is bound to; the main menu loads the stored choices.
  ControlBindings bindings;
  bool menu_tutorial_running = false;
  // Post-release ads and objects enabled.
  bool dev_release = false;
  // A rating prompt is open.
  bool rate_us_open = false;
  OutgoingLinks links;
  ShareHost share;
};

MissionState& mission_state();
ProcessState& process_state();

// A new mission: every mission value back to its start. The mission starter calls it when the
// mission scene is built, before any other object of the scene is created.
void reset_mission_state();
// Both structs back to a fresh process (TestWorld calls it, so no test leaks into the next).
void reset_game_state();

}  // namespace corvane::game
