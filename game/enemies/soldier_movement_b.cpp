/*
 * Walks a calm soldier between wandering places and ends that phase on a hit or an alert. A
 * request goes to the distributor, whose answer through next_pos_is locks the place and starts the
 * walk; update notices the arrival, plays an idle and, once that state ends, asks again. A hit or
 * an alert breaks this cycle, and hand_over then swaps this component for the attacker. One
 * StateWait serves every state awaited here, so a newly awaited state replaces the one before it.
 */
#include "game/enemies/soldier_movement_b.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"
#include "game/enemies/attack_routine.h"
#include "game/enemies/enemy_links.h"
#include "game/enemies/position_distributor.h"

namespace corvane::game {

namespace {
const Name kIdleState{"idle_state"};
const Name kHitState{"hit_state"};
const Name kReactionState{"first_reaction_state"};
const Name kHitState2{"hit_state_2"};

const Name kMoverSpeed{"mover_speed"};
const Name kRandIdle{"rand_idle"};
const Name kRandReaction{"rand_reaction"};
const Name kBeingHit{"being_hit"};
const Name kBeingReact{"being_react"};
const Name kRunning{"running"};

constexpr float kIdling = 0.1f;
constexpr float kWalking = 0.2f;
// Lies between the two speeds written above, so the speed read back from the animator tells idling
// from walking: 0.1 is below it, 0.2 is not.
constexpr float kIdleBelow = 0.11f;
}  // namespace

void SoldierMovementB::describe(ComponentDescriber<SoldierMovementB>& d) {
  d.field<&SoldierMovementB::anim_controller>("anim_controller");
  d.op<&SoldierMovementB::start_action>("start_action")
      .op<&SoldierMovementB::hit_play_2>("hit_play_2")
      .op<&SoldierMovementB::stop_movement>("stop_movement")
      .op<&SoldierMovementB::start_movement>("start_movement")
      .op<&SoldierMovementB::release_position>("release_position")
      .op<&SoldierMovementB::request_for_next_pos>("request_for_next_pos");
}

// Bound at creation, so an alert or a hit that comes before start finds them.
void SoldierMovementB::awake() {
  nav_.bind(*this, anim_controller);
  if (!nav_.distributor())
    log("enemy_movement2: no position_distributor on an object tagged dest_wand");
}

void SoldierMovementB::start() {
  // The random delay spreads the first requests of soldiers that start in the same frame.
  invoke("request_for_next_pos"_n, Random::range(0.01f, 0.3f));
}

void SoldierMovementB::set_float(Name p, float v) {
  if (Animator* a = anim_controller.get()) a->set_float(p, v);
}
void SoldierMovementB::set_bool(Name p, bool v) {
  if (Animator* a = anim_controller.get()) a->set_bool(p, v);
}
float SoldierMovementB::mover_speed() const {
  const Animator* a = anim_controller.get();
  // With no animator the speed reads as 0, so a soldier that is not walking then counts as idle.
  return a ? a->get_float(kMoverSpeed) : 0;
}

void SoldierMovementB::request_for_next_pos() {
  // A delayed request never steers a corpse or a soldier that has turned attacker.
  if (!SoldierNav::can_act(*this)) return;
  if (PositionDistributor* d = nav_.distributor()) d->get_random_pos_2(*this, mover_pos_number_);
}

void SoldierMovementB::next_pos_is(const TransformRef& place, int32_t index) {
  if (!SoldierNav::can_act(*this)) return;
  PositionDistributor* d = nav_.distributor();
  if (!d) return;
  // The place may have been taken since it was offered. The retry passes -1, and mover_pos_number_
  // keeps its old value until a place is accepted.
  if (d->wander_locked(index)) {
    d->get_random_pos_2(*this, -1);
    return;
  }
  d->lock_wand_pos(index);
  target_transform_ = place;
  mover_pos_number_ = index;
  move_to_next_pos();
}

void SoldierMovementB::move_to_next_pos() {
  nav_.run_to(target_transform_, 1.1f, 1.9f);
  set_float(kMoverSpeed, kWalking);
  // Arms the arrival check, which answers false for as long as this flag is down.
  is_normal_moving_ = true;
}

void SoldierMovementB::update() {
  if (nav_.held_by_kill_cam(false)) return;
  // The flag is passed by reference and cleared on arrival, so the idle starts once per walk.
  if (nav_.arrived(transform(), target_transform_, is_normal_moving_)) play_idle_anim();
  // StateWait keeps its name after the end, so name() still tells which state has just finished.
  if (wait_.follow(anim_controller.get()) == StateWait::Step::Ended) check_end_state(wait_.name());
}

void SoldierMovementB::play_idle_anim() {
  set_float(kRandIdle, static_cast<float>(Random::range(0, 3)));
  set_float(kMoverSpeed, kIdling);
  wait_.await(kIdleState);
}

// Each ended state leads to the next step. A first hit on a walking soldier goes through
// hit_state, then first_reaction_state, then the hand-over; a hit on an idle one goes through
// hit_state_2 straight to the hand-over.
void SoldierMovementB::check_end_state(Name state) {
  if (state == kIdleState) {
    set_float(kMoverSpeed, kWalking);
    request_for_next_pos();
  } else if (state == kHitState) {
    set_bool(kBeingHit, false);
    if (!reaction_played_) play_reaction();
  } else if (state == kReactionState) {
    set_bool(kBeingReact, false);
    hand_over();
  } else if (state == kHitState2) {
    set_float(kMoverSpeed, kWalking);
    set_bool(kBeingHit, false);
    hand_over();
  }
}

void SoldierMovementB::play_reaction() {
  // Nothing here sets this back, so the reaction plays at most once.
  reaction_played_ = true;
  set_bool(kBeingReact, true);
  set_float(kRandReaction, Random::range(0, 3) == 1 ? 1.0f : 0.0f);
  wait_.await(kReactionState);
}

void SoldierMovementB::hand_over() {
  // Being off also makes can_act refuse place answers that arrive later.
  set_enabled(false);
  if (AttackRoutine* attacker = game_object().get_component<AttackRoutine>())
    attacker->set_enabled(true);
}

void SoldierMovementB::hit_play_2() {
  was_hit_ = true;
  Name awaited;
  if (is_normal_moving_) {
    if (NavMeshAgent* a = nav_.agent(); a && a->has_path()) a->set_is_stopped(true);
    is_normal_moving_ = false;
    awaited = kHitState;
  } else if (mover_speed() < kIdleBelow) {
    // The last case ignores the hit: after a hit on the walk the flag is down but the speed is
    // still 0.2, so a second hit does not restart the hit state.
    awaited = kHitState2;
  } else {
    return;
  }
  set_bool(kBeingHit, true);
  wait_.await(awaited);
}

void SoldierMovementB::start_action() {
  // After a hit, the hit's own chain of states decides what follows, and the alert is dropped.
  if (was_hit_) return;
  if (is_normal_moving_) {
    if (NavMeshAgent* a = nav_.agent(); a && a->has_path()) a->set_is_stopped(true);
    if (!reaction_played_) play_reaction();
  } else if (mover_speed() < kIdleBelow) {
    set_float(kMoverSpeed, kWalking);
    set_bool(kRunning, true);
    set_bool(kBeingHit, false);
    hand_over();
  }
}

void SoldierMovementB::stop_movement() {
  nav_.hold(false);
}

void SoldierMovementB::start_movement() {
  nav_.resume();
}

void SoldierMovementB::release_position() {
  // The number is that of the last accepted place, or -1 if there has been none.
  if (PositionDistributor* d = nav_.distributor()) d->release_wand_pos(mover_pos_number_);
}

CORVANE_REGISTER_COMPONENT(SoldierMovementB);

}  // namespace corvane::game
