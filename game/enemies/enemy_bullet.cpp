/*
 * Flies a spawned shot to a fixed point and settles what it does to the player. The target must be
 * set through set_target after creation; until then update leaves the shot where it is. A hit on
 * the player's trigger sends damage at once, while reaching the target ends the flight and
 * destroys the object.
 */
#include "game/enemies/enemy_bullet.h"

#include "engine/physics/collider.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/mathf.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/mission/mission_manager.h"

namespace corvane::game {

void EnemyBullet::describe(ComponentDescriber<EnemyBullet>& d) {
  d.field<&EnemyBullet::damage>("damage").field<&EnemyBullet::is_rocket>("is_rocket");
  d.op<&EnemyBullet::set_target>("set_target");
}

// Integer division first, then the clamp: level 5 gives 2, level 7 gives 3, and level 10 or above
// gives 5.
float EnemyBullet::damage_for_level(int32_t level_no) {
  return static_cast<float>(clamp<int32_t>(level_no / 2, 2, 5));
}

void EnemyBullet::set_target(Vec3 point) {
  target_ = point;
  target_set_ = true;
}

void EnemyBullet::face_target() {
  Vec3 d = target_ - transform().position();
  if (d.sqr_length() > 1e-10f) transform().set_rotation(Quat::look_rotation(d));
}

void EnemyBullet::awake() {
  face_target();
}

void EnemyBullet::start() {
  // Only bullets take their damage from the level; a rocket keeps its authored value.
  if (!is_rocket) damage = damage_for_level(process_state().level_no);
  face_target();
}

void EnemyBullet::update() {
  if (!has_target()) return;
  Transform& t = transform();
  const Vec3 here = t.position();
  // Exact equality works because move_towards returns the target itself once it is within one
  // step.
  if (!(here == target_)) {
    t.set_position(move_towards(here, target_, kSpeed * time().delta()));
    return;
  }
  // The messages below may destroy this object, so it is held by Ref and checked again before
  // destroy.
  Ref<GameObject> self(&game_object());
  if (!is_rocket) {
    // A bullet that ends its flight close by has cracked past the player's ear.
    if (GameObject* player = world().find_with_tag(tags::Player))
      if ((player->transform().position() - here).sqr_length() < kNearMiss * kNearMiss)
        world().send(*player, "bullet_passed"_n);
  }
  if (is_rocket) {
    send("show_explosion"_n);
    // One arrival in four hurts the player, at whatever distance.
    if (Random::range(1, 5) == 3)
      if (GameObject* player = world().find_with_tag(tags::Player))
        world().send(*player, "make_damage"_n, Value(7.0f));
  }
  if (GameObject* o = self.get()) world().destroy(*o);
}

void EnemyBullet::on_trigger_enter(Collider& other) {
  GameObject& hit = other.game_object();
  if (!hit.compare_tag(tags::Player)) return;
  world().send(hit, "make_damage"_n, Value(damage));
  if (is_rocket) {
    Ref<GameObject> self(&game_object());
    send("show_explosion"_n);
    if (self) send("Active"_n);
  }
}

CORVANE_REGISTER_COMPONENT(EnemyBullet);

EnemyBullet* spawn_enemy_bullet(World& world, const TemplateRef& bullet, const TransformRef& muzzle,
                                const Vec3& fallback) {
  if (!bullet) return nullptr;
  const Transform* at = muzzle.get();
  GameObject* shot =
      instantiate_template(world, bullet, at ? at->position() : fallback, Quat::identity());
  return shot ? shot->get_component<EnemyBullet>() : nullptr;
}

}  // namespace corvane::game
