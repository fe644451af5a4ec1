/*
 * Funnels bullets, air strikes and barrel blasts into hit(), which lowers the health and calls
 * die() once it reaches zero. is_dead_ is the shared gate: after it is set, further damage and
 * alerts are ignored. die() hands back the soldier's positions, switches its scripts off, stops
 * the agent, starts the death animation and schedules the object's removal. Alerts go the other
 * way, from start_shooting() to the movement scripts.
 */
#include "game/enemies/soldier_health.h"

#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"
#include "game/enemies/attack_routine.h"
#include "game/enemies/enemy_links.h"
#include "game/enemies/soldier_movement_a.h"
#include "game/enemies/soldier_movement_b.h"

namespace corvane::game {

namespace {
// Truncation toward zero, kept inside int range so a huge or broken amount cannot overflow.
int32_t truncate_amount(float amount) {
  // fmin and fmax return the other operand when one is NaN, so without this test a NaN amount
  // would come out as 1e9 damage.
  if (std::isnan(amount)) return 0;
  constexpr float kLimit = 1e9f;
  // 12.9 becomes 12 and 0.7 becomes 0. The limit fits in int32_t, which keeps the cast defined.
  return static_cast<int32_t>(std::fmax(-kLimit, std::fmin(kLimit, amount)));
}

// A second-build soldier's walker or attacker, when it has one and it is switched on: only the
// one running answers.
template <class Script>
Script* running(GameObject& object) {
  Script* c = object.get_component<Script>();
  return c && c->is_active_and_enabled() ? c : nullptr;
}
template <class Script>
Script* callable(GameObject& object) {
  Script* c = running<Script>(object);
  return c && !c->destroyed() ? c : nullptr;
}
}  // namespace

void SoldierHealth::describe(ComponentDescriber<SoldierHealth>& d) {
  // Content keys need not match member names, as "explosion_prefeb" and "health_dis_contrl" show;
  // changing a key cuts off the content that uses it.
  d.field<&SoldierHealth::health_value>("health_value")
      .field<&SoldierHealth::navmesh>("navmesh")
      .field<&SoldierHealth::blood_prefab>("blood_prefab")
      .field<&SoldierHealth::explosion_prefab>("explosion_prefeb")
      .field<&SoldierHealth::health_bar_object>("health_dis_contrl")
      .field<&SoldierHealth::animator>("animator")
      .field<&SoldierHealth::barrel_explosion>("barrel_explosion")
      .field<&SoldierHealth::death_sound>("death_sound");
  d.op<&SoldierHealth::damage_is>("damage_is")
      .op<&SoldierHealth::die_with_air_strike>("die_with_air_strike")
      .op<&SoldierHealth::die_with_barrel_explosion>("die_with_barrel_explosion")
      .op<&SoldierHealth::explode>("explode")
      .op<&SoldierHealth::golden_shot_stop_navmesh_agent>("golden_shot_stop_navmesh_agent")
      .op<&SoldierHealth::start_shooting>("start_shooting")
      .op<&SoldierHealth::my_spawn_id>("my_spawn_id");
}

void SoldierHealth::awake() {
  bind_references();
}

void SoldierHealth::start() {
  bind_references();
}

// Fills only empty references, so authored ones are kept and the call can be repeated at any time.
void SoldierHealth::bind_references() {
  if (!navmesh) navmesh = Ref<NavMeshAgent>(game_object().get_component<NavMeshAgent>());
  if (!animator) animator = Ref<Animator>(game_object().get_component_in_children<Animator>());
}

void SoldierHealth::damage_is(float amount) {
  hit(amount);
}

// From 100 health a hit of 12.9 leaves 88. The bar is told before the death test, so it can
// receive zero or a negative value.
void SoldierHealth::hit(float amount) {
  if (is_dead_) return;
  health_value -= truncate_amount(amount);
  spawn_effect(blood_prefab);
  if (GameObject* bar = health_bar_object.get())
    world().send(*bar, "change_health"_n, Value(health_value));
  if (health_value <= 0) {
    // Set before die(), so damage arriving while die() runs is turned away.
    is_dead_ = true;
    die();
    return;
  }
  if (auto* walker = callable<SoldierMovementB>(game_object())) walker->hit_play_2();
  if (auto* attacker = callable<AttackRoutine>(game_object())) attacker->play_hit_2();
}

void SoldierHealth::die() {
  GameObject& self = game_object();
  Ref<GameObject> guard(&self);
  // Positions are released before the scripts are disabled, because callable() gives null for a
  // disabled script and the release would be skipped.
  if (auto* walker = callable<SoldierMovementB>(self)) walker->release_position();
  if (auto* attacker = callable<AttackRoutine>(self)) attacker->release_position();
  if (auto* walker = running<SoldierMovementB>(self)) walker->set_enabled(false);
  if (auto* attacker = running<AttackRoutine>(self)) attacker->set_enabled(false);
  // The calls above run other scripts' code, so the object is checked again before more of it is
  // used.
  if (!guard) return;
  bind_references();
  if (NavMeshAgent* agent = navmesh.get()) agent->set_is_stopped(true);
  if (Animator* a = animator.get()) a->set_bool("dead"_n, true);
  self.set_tag(tags::dead_soldier);
  if (death_sound)
    if (auto* voice = self.get_component<AudioSource>()) voice->play_one_shot(death_sound);
  enemy_links::count_soldier_killed(world());
  if (GameObject* announcer = world().find_with_tag(tags::interactive_sound))
    world().send(*announcer, "play_you_spotted"_n);
  // Removal is delayed so that the death animation and sound have time to play.
  if (guard) world().destroy(self, 2.5f);
}

void SoldierHealth::die_with_air_strike() {
  hit(1000);
  spawn_effect(explosion_prefab);
}

void SoldierHealth::die_with_barrel_explosion() {
  hit(1000);
  spawn_effect(barrel_explosion);
}

void SoldierHealth::explode(Vec3 at) {
  // The bound is strict: a blast at 14.9 kills, one at exactly 15 does not. Written as a negated
  // "less than", the test also rejects a NaN distance.
  if (is_dead_ || !((transform().position() - at).length() < kRocketBlastRadius)) return;
  die_with_barrel_explosion();
}

void SoldierHealth::golden_shot_stop_navmesh_agent() {
  if (auto* walker = callable<SoldierMovementB>(game_object())) walker->stop_movement();
  if (auto* attacker = callable<AttackRoutine>(game_object())) attacker->stop_movement();
}

void SoldierHealth::start_shooting() {
  // Alerts still reach a dying soldier; it ignores them.
  if (is_dead_) return;
  if (auto* movement = game_object().get_component<SoldierMovementA>()) {
    movement->start_firing();
    bind_references();
    if (Animator* a = animator.get()) a->set_bool("scared_run"_n, true);
  }
  if (auto* walker = callable<SoldierMovementB>(game_object())) walker->start_action();
}

void SoldierHealth::spawn_effect(const AssetRef<Template>& effect) {
  enemy_links::spawn_effect(world(), effect, transform().position());
}

CORVANE_REGISTER_COMPONENT(SoldierHealth);

}  // namespace corvane::game
