/*
 * Carries the object from its start point to target in frame-sized steps and removes it on
 * arrival, on an Enemy hit or after 2 seconds. target is a described field here and must be set
 * before start runs, which treats the zero vector as no target.
 */
#include "game/weapons/player_bullet_mover.h"

#include "engine/physics/collider.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"

namespace corvane::game {

namespace {
constexpr float kSpeed = 200;
constexpr float kLifetime = 2;
}  // namespace

void player_bullet_mover::describe(ComponentDescriber<player_bullet_mover>& d) {
  d.field<&player_bullet_mover::target>("target");
}

void player_bullet_mover::start() {
  if (target == Vec3{}) world().destroy(game_object());
  world().destroy(game_object(), kLifetime);
}

void player_bullet_mover::update() {
  const Vec3 here = transform().position();
  if (here == target) {
    world().destroy(game_object());
    return;
  }
  // At 60 frames a second a step is about 3.3 units.
  transform().set_position(move_towards(here, target, kSpeed * time().delta()));
}

void player_bullet_mover::on_trigger_enter(Collider& other) {
  GameObject& hit = other.game_object();
  if (!hit.compare_tag(tags::Enemy)) return;
  world().send(hit, "damage"_n, Value(int32_t{2}));
  world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(player_bullet_mover);

}  // namespace corvane::game
