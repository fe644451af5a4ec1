/*
 * Gathers the tags, object names and scene names that lookups share, so that a spelling is fixed
 * in one place. The tags are Name objects built during static initialisation, while the other
 * names are plain compile-time text. Being inline, each is one object for the whole program,
 * however many files include it.
 */
#pragma once
// Tags, well-known object names and scene names the game looks things up by. Interned once at
// start-up, so lookups compare integers.
#include "engine/runtime/name.h"

namespace corvane::game {

namespace tags {
inline const Name Player{"Player"};
inline const Name ingamegui{"ingamegui"};
inline const Name env{"env"};
// RadioChatter looks this up among active objects first, then walks inactive ones too.
inline const Name enemy_spawner{"enemy_spawner"};
inline const Name enemy_soldier{"enemy_soldier"};
inline const Name dead_soldier{"dead_soldier"};
inline const Name Enemy{"Enemy"};
inline const Name head{"head"};
inline const Name blocker{"blocker"};
inline const Name explosion_barrel{"explosion_barrel"};
inline const Name interactive_sound{"interactive_sound"};
inline const Name ingame_music{"ingame_music"};
inline const Name ads_obj{"ads_obj"};
inline const Name double_coins{"double_coins"};
inline const Name tut_manager{"tut_manager"};
inline const Name tut_manager_for_main_menu{"tut_manager_for_main_menu"};
// AttackRoutine expects the PositionDistributor on the object with this tag.
inline const Name dest_wand{"dest_wand"};
inline const Name dest_pos{"dest_pos"};
inline const Name humvee_spawn_pos{"humvee_spawn_pos"};
inline const Name humvee_end_pos{"humvee_end_pos"};
inline const Name heli_spawn_pos{"heli_spawn_pos"};
inline const Name heli_dest_pos{"heli_dest_pos"};
inline const Name custom_banner{"custom_banner"};
inline const Name store{"store"};
inline const Name zoom_panel{"zoom_panel"};
inline const Name store_item_controller{"store_item_controller"};
// send_to_main_camera() delivers to the object with this tag.
inline const Name MainCamera{"MainCamera"};
inline const Name bird_moving_container{"bird_moving_container"};
inline const Name enemy_effect_controller{"enemy_effect_controller"};
}  // namespace tags

namespace object_names {
// These views point at string literals, so they stay valid for the whole run.
inline constexpr std::string_view RewardCanvas_Portrait = "RewardCanvas_Portrait";
inline constexpr std::string_view RewardCanvas_Landscape = "RewardCanvas_Landscape";
}  // namespace object_names

namespace scene_names {
inline constexpr std::string_view health = "health";
inline constexpr std::string_view main_menu = "main_menu";
inline constexpr std::string_view mission = "1";
}  // namespace scene_names

}  // namespace corvane::game
