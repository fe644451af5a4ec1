/*
 * Sets off a barrel in two stages: explode_barrel shows the blast and starts a routine, and one
 * frame later that routine messages the enemy soldiers, pushes nearby bodies, cues sound and music
 * and destroys the barrel. Both the damage rings and the push are measured from the barrel's own
 * position.
 */
#include "game/weapons/explosive_barrel.h"

#include "engine/physics/physics.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/templates.h"

namespace corvane::game {

void ExplosiveBarrel::describe(ComponentDescriber<ExplosiveBarrel>& d) {
  d.field<&ExplosiveBarrel::destroy_prefab>("destroy_prefab")
      .field<&ExplosiveBarrel::max_explode_distance>("max_explode_distance")
      .field<&ExplosiveBarrel::min_explode_distance>("min_explode_distance");
  d.op<&ExplosiveBarrel::explode_barrel>("explode_barrel");
}

void ExplosiveBarrel::explode_barrel() {
  // A second shot in the frame before it is gone blows nothing up twice.
  if (exploding_) return;
  exploding_ = true;
  if (destroy_prefab)
    instantiate_template(world(), destroy_prefab, transform().position(), transform().rotation());
  start_routine(check_and_strike(), "check_and_strike"_n);
}

Routine ExplosiveBarrel::check_and_strike() {
  co_await next_frame();
  const Vec3 at = transform().position();
  world().find_all_with_tag(tags::enemy_soldier, soldiers_);
  for (GameObject* soldier : soldiers_) {
    if (soldier->destroyed()) continue;
    // The first message may remove the soldier, so the guard is asked again before start_shooting
    // is sent.
    Ref<GameObject> guard(soldier);
    const float d = (soldier->transform().position() - at).length();
    // With the default distances, a soldier 5 units away is killed, one at 6 or 10 takes 50
    // damage, and one at 15 or more only starts shooting.
    if (d < min_explode_distance)
      world().send(*soldier, "die_with_barrel_explosion"_n);
    else if (d < max_explode_distance)
      world().send(*soldier, "damage_is"_n, Value(kOuterDamage));
    if (GameObject* s = guard.get()) world().send(*s, "start_shooting"_n);
  }
  push_bodies(at);
  send_to_tagged(world(), tags::interactive_sound, "barrel_shot_sound"_n);
  send_to_tagged(world(), tags::ingame_music, "change_music"_n, Value(int32_t{2}));
  // This comes last because the routine still uses this component's transform and lists up to
  // here.
  world().destroy(game_object());
}

// Bodies in the blast fly off it: crates, wrecks and anything else simulated nearby.
void ExplosiveBarrel::push_bodies(const Vec3& at) {
  world().system<PhysicsWorld>().overlap_sphere(at, max_explode_distance, overlaps_);
  for (Collider* c : overlaps_) {
    if (!c) continue;
    if (auto* body = c->game_object().get_component<Rigidbody>())
      body->add_explosion_force(kPushForce, at, max_explode_distance, 1);
  }
}

CORVANE_REGISTER_COMPONENT(ExplosiveBarrel);

}  // namespace corvane::game
