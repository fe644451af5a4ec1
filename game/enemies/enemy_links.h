#pragma once
// What the enemies read and call in other subsystems: the HUD, the mission counters, and the
// second soldier build and attacker. The HUD is reached through its own header; the second build
// and its attacker by registry name, because a soldier may carry neither.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/runtime/name.h"
#include "engine/runtime/quaternion.h"
#include "engine/runtime/transform_ref.h"
#include "engine/runtime/world.h"
#include "game/core/templates.h"
#include "game/mission/hud_mode.h"

namespace corvane::game {

class MissionHud;

namespace enemy_links {

inline constexpr std::string_view kMovement2 = "enemy_movement2";
inline constexpr std::string_view kAttacking1 = "enemy_attacking_1";

// The component of that registry type on the object, if it is present, active and enabled.
Component* running(GameObject& object, std::string_view type_name);
// Calls the operation on it when running; returns whether it ran.
bool call_if_running(GameObject& object, std::string_view type_name, Name operation);
void disable_if_running(GameObject& object, std::string_view type_name);

// The HUD on the object tagged "ingamegui", or null.
MissionHud* find_hud(World& world);
// One soldier death: the process-wide count, then the HUD's kill counters.
void count_soldier_killed(World& world);
// The HUD's screen mode; without a HUD play is not gated.
HudMode hud_mode(const MissionHud* hud);

// An effect template made at a point; an unset one is skipped (effects are optional content).
GameObject* spawn_effect(World& world, const TemplateRef& effect, const Vec3& at,
                         const Quat& rotation = Quat::identity());

}  // namespace enemy_links
}  // namespace corvane::game
