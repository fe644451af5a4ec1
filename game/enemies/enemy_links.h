#pragma once
// What the enemies read and call in other subsystems: the HUD (through its own header), the
// mission counters, and the effect pools.
#include <cstdint>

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
