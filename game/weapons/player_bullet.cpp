/*
 * Steps a bullet toward a fixed point and removes it on arrival, on touching an Enemy or after two
 * seconds, whichever comes first.
 */
#include "game/weapons/player_bullet.h"

#include "engine/physics/collider.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"

namespace corvane::game {

namespace {
constexpr float kSpeed = 200;
constexpr float kLifetime = 2;
}  // namespace

void PlayerBullet::start() {
  if (target_ == Vec3{}) world().destroy(game_object());
  world().destroy(game_object(), kLifetime);
}

void PlayerBullet::update() {
  const Vec3 here = transform().position();
  if (here == target_) {
    world().destroy(game_object());
    return;
  }
  // The step scales with frame time: at 0.02 s it is 200 * 0.02 = 4 units.
  transform().set_position(move_towards(here, target_, kSpeed * time().delta()));
}

void PlayerBullet::on_trigger_enter(Collider& other) {
  GameObject& hit = other.game_object();
  // Anything with another tag leaves the bullet flying.
  if (!hit.compare_tag(tags::Enemy)) return;
  world().send(hit, "damage"_n, Value(int32_t{2}));
  world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(PlayerBullet);

}  // namespace corvane::game
