/*
 * Drives a soldier through two modes. While wandering it asks for a place, walks there, looks
 * around and asks again. start_firing() ends that for firing mode, where it runs to a firing
 * place, fires from it and asks for the next. Places arrive through the two set_next methods, and
 * update() does the rest by polling distances and animator states. Animator parameters are
 * requests, so a step counts as begun only once the matching state tag is seen. Death and the
 * kill-cam come before everything else in update().
 */
#include "game/enemies/soldier_movement_a.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/cover_point.h"
#include "game/enemies/firing_positions.h"
#include "game/enemies/position_distributor.h"
#include "game/enemies/soldier_health.h"

namespace corvane::game {

namespace {
// Distance at which a wander or firing place counts as reached, the bound included.
constexpr float kArrival = 1.0f;
// Distance to the pillar's exit point below which the soldier stops and fires.
constexpr float kPillarExit = 2.0f;
// Count at which pillar_steps() and cover_count() give up the present place and ask for another.
constexpr int kStands = 15;
constexpr float kCoverSpeed = 4.0f;
}  // namespace

void SoldierMovementA::describe(ComponentDescriber<SoldierMovementA>& d) {
  d.field<&SoldierMovementA::anim>("anim")
      .field<&SoldierMovementA::player_look_pos>("player_look_pos")
      .field<&SoldierMovementA::pos_dest>("pos_dest")
      .field<&SoldierMovementA::dest_positions_script>("dest_positions_script")
      .field<&SoldierMovementA::soldier_health>("en_dam")
      .field<&SoldierMovementA::navmesh>("navmesh");
  // "move_firing_positions" is also the name used for the delayed call in
  // set_next_firing_pos_for_firing(), so the two must stay the same.
  d.op<&SoldierMovementA::start_firing>("start_firing")
      .op<&SoldierMovementA::golden_shot_stop_navmesh_agent>("golden_shot_stop_navmesh_agent")
      .op<&SoldierMovementA::move_next_target>("move_next_target")
      .op<&SoldierMovementA::move_firing_positions>("move_firing_positions")
      .op<&SoldierMovementA::stop_nav_mesh>("stop_nav_mesh")
      .op<&SoldierMovementA::get_destination_position_script>("get_destination_position_script");
}

void SoldierMovementA::awake() {
  bind_references();
}

// Looks up only what is still empty. Authored references win, and start() retries whatever awake()
// could not find.
void SoldierMovementA::bind_references() {
  GameObject& self = game_object();
  if (!anim) anim = Ref<Animator>(self.get_component_in_children<Animator>());
  if (!navmesh) navmesh = Ref<NavMeshAgent>(self.get_component<NavMeshAgent>());
  if (!soldier_health) soldier_health = Ref<SoldierHealth>(self.get_component<SoldierHealth>());
  if (!pos_dest)
    if (GameObject* o = world().find_with_tag(tags::dest_wand))
      pos_dest = Ref<PositionDistributor>(o->get_component<PositionDistributor>());
  if (!player_look_pos)
    if (GameObject* o = world().find_with_tag(tags::Player))
      player_look_pos = TransformRef(Ref<GameObject>(o));
  if (!dest_positions_script) get_destination_position_script();
}

void SoldierMovementA::get_destination_position_script() {
  if (dest_positions_script) return;
  if (GameObject* o = world().find_with_tag(tags::dest_pos))
    dest_positions_script = Ref<FiringPositions>(o->get_component<FiringPositions>());
}

void SoldierMovementA::start() {
  bind_references();
  ask_wandering();
}

// Asking the health as well covers the time between the death and the next update(), which is
// where the flag gets set.
bool SoldierMovementA::soldier_dead() const {
  const SoldierHealth* d = soldier_health.get();
  return is_soldier_dead_ || (d && d->is_dead());
}

bool SoldierMovementA::can_act() const {
  return enabled() && !soldier_dead();
}

// Reads layer 0 and answers false without an animator, so steps that wait for a state then never
// move on.
bool SoldierMovementA::state_is(Name tag) const {
  const Animator* a = anim.get();
  return a && a->current_state(0).is_tag(tag);
}

void SoldierMovementA::set_param(Name parameter, bool value) {
  if (Animator* a = anim.get()) a->set_bool(parameter, value);
}

void SoldierMovementA::face_player() {
  Transform* player = player_look_pos.get();
  if (!player) return;
  // Turn about the vertical only, so a soldier below a raised player does not tilt.
  Vec3 d = player->position() - transform().position();
  d.y = 0;
  // A player straight above leaves a zero vector once y is dropped, which gives no direction to
  // look in; the present rotation is then kept.
  if (d.sqr_length() > 1e-8f) transform().set_rotation(Quat::look_rotation(d));
}

void SoldierMovementA::clear_and_stop() {
  // With moving_ cleared, the release after a kill-cam does not send the soldier back to a place
  // it has already reached.
  moving_ = false;
  if (NavMeshAgent* agent = navmesh.get()) {
    agent->reset_path();
    agent->set_is_stopped(true);
  }
}

void SoldierMovementA::ask_wandering() {
  if (!can_act()) return;
  if (PositionDistributor* d = pos_dest.get()) {
    d->get_random_position(*this, received_wander_index_);
  } else if (!missing_places_logged_) {
    // The flag is shared with ask_firing(), so one soldier logs a missing holder once, whichever
    // kind is missed first.
    missing_places_logged_ = true;
    log("enemy_movement1: no position_distributor on an object tagged dest_wand");
  }
}

void SoldierMovementA::ask_firing() {
  if (!can_act()) return;
  get_destination_position_script();
  if (FiringPositions* d = dest_positions_script.get()) {
    d->get_random_position_for_firing(*this, received_firing_index_);
  } else if (!missing_places_logged_) {
    missing_places_logged_ = true;
    log("enemy_movement1: no dest_positions on an object tagged dest_pos");
  }
}

// Takes a wander place in spite of its name; firing places come through
// set_next_firing_pos_for_firing(). An answer that arrives after firing mode has begun is dropped.
void SoldierMovementA::set_next_firing_pos(TransformRef place, int32_t index) {
  if (firing_mode_activated_ || soldier_dead()) return;
  target_transform_ = place;
  received_wander_index_ = index;
  move_next_target();
}

void SoldierMovementA::move_next_target() {
  if (!can_act() || stop_next_pos_) return;
  Transform* place = target_transform_.get();
  NavMeshAgent* agent = navmesh.get();
  if (!place || !agent) return;
  head_for(*agent, place->position());
  // Kept as a point for the arrival check in update(), so that check does not depend on the place
  // object.
  target_point_wand_ = place->position();
}

void SoldierMovementA::start_firing() {
  if (soldier_dead()) return;
  // Already in firing mode and on its pillar sequence: a startle would take it to "run", whose
  // way out is the arrival check the sequence skips, so it would stay there for good.
  if (pillar_bool_) return;
  set_param("after_fire_simple_run"_n, false);
  set_param("look_here_there"_n, false);
  set_param("idle_look"_n, false);
  set_param("scared_run"_n, true);
  // Makes the next stand turn the soldier towards the player once.
  first_look_at_player_ = true;
  firing_mode_activated_ = true;
  // Blocks move_next_target(), so a wander move cannot replace the run to a firing place.
  stop_next_pos_ = true;
  if (!state_is("hit_tag"_n)) set_param("scared_run"_n, true);
  // Here true means that the first firing place has still to be requested. Clearing it keeps
  // repeated alerts from asking for more places.
  if (is_firing_mode_already_on_) {
    is_firing_mode_already_on_ = false;
    ask_firing();
  }
}

void SoldierMovementA::set_next_firing_pos_for_firing(TransformRef place, int32_t index) {
  if (soldier_dead()) return;
  received_firing_index_ = index;
  // Stored in a member because the delayed call takes no arguments. The soldier may die or be
  // disabled during the delay, so move_firing_positions() checks can_act() again.
  target_transform_for_firing_ = place;
  invoke("move_firing_positions"_n, 0.1f);
}

void SoldierMovementA::move_firing_positions() {
  if (!can_act()) return;
  Transform* place = target_transform_for_firing_.get();
  NavMeshAgent* agent = navmesh.get();
  if (!place || !agent) return;
  if (firing_mode_activated_) set_param("scared_run"_n, true);
  set_param("crouch"_n, false);
  head_for(*agent, place->position());
  // Lets the arrival check run for the new place, since it is skipped while crouching_ is set.
  crouching_ = false;
  target_point_firing_ = place->position();
  // Until this is set target_point_firing_ holds no real place, and the arrival check must not
  // compare against it.
  firing_target_set_ = true;
}

// Sets the destination and records it, so that update() can issue it again after a kill-cam.
void SoldierMovementA::head_for(NavMeshAgent& agent, const Vec3& place) {
  agent.set_destination(place);
  agent.set_is_stopped(false);
  moving_to_ = place;
  moving_ = true;
}

// Each run sets its destination only once, so the soldier remembers where it was going and
// takes that run up again when the kill-cam lets go.
void SoldierMovementA::golden_shot_stop_navmesh_agent() {
  if (!can_act()) return;
  if (NavMeshAgent* agent = navmesh.get()) {
    agent->reset_path();
    agent->set_is_stopped(true);
  }
  held_for_kill_cam_ = true;
}

void SoldierMovementA::stop_nav_mesh() {
  NavMeshAgent* agent = navmesh.get();
  if (!agent || !agent->has_path()) return;
  agent->set_is_stopped(true);
  agent->reset_path();
  // For a dead soldier the agent is destroyed, and the reference is cleared so that later
  // navmesh.get() tests find null.
  if (soldier_dead()) {
    agent->set_enabled(false);
    agent->destroy();
    navmesh.reset();
    set_enabled(false);
  }
}

// The order matters: death first, then the kill-cam hold, then wandering, firing arrival, the
// pillar sequence and the cover count. Both early exits leave the counters and flags below as they
// were.
void SoldierMovementA::update() {
  if (is_soldier_dead_) return;
  if (const SoldierHealth* d = soldier_health.get(); d && d->is_dead()) {
    is_soldier_dead_ = true;
    stop_nav_mesh();
    return;
  }
  // The kill-cam holds every soldier where it stands, also one that came with a later wave.
  NavMeshAgent* agent = navmesh.get();
  if (mission_state().golden_bullet_running) {
    // An agent that was already standing is not marked as held by this test, so the release below
    // does not unstop it.
    if (agent && !agent->is_stopped()) {
      agent->set_is_stopped(true);
      held_for_kill_cam_ = true;
    }
    return;
  }
  if (held_for_kill_cam_) {
    held_for_kill_cam_ = false;
    // The stop may have cleared the path, so an interrupted run needs its destination set again;
    // lifting the stop would not be enough.
    if (agent && moving_)
      head_for(*agent, moving_to_);
    else if (agent)
      agent->set_is_stopped(false);
  }
  const Vec3 here = transform().position();

  // The distance is tested on every fifth update that gets this far.
  if (++counter_ >= 5) {
    counter_ = 0;
    if (distance(here, target_point_wand_) <= kArrival && !seeing_around_ &&
        !firing_mode_activated_) {
      clear_and_stop();
      const Name tag = alternating_look_ == 1 ? "idle_look_tag"_n : "look_here_there_tag"_n;
      set_param(alternating_look_ == 1 ? "idle_look"_n : "look_here_there"_n, true);
      // The animator may need several frames to enter the look state. Setting the flag earlier
      // would make the block below see a different state and end the look at once.
      if (state_is(tag)) seeing_around_ = true;
    }
  }

  if (seeing_around_) {
    const bool idle = alternating_look_ == 1;
    // Leaving the tagged state means the look has played out. The parameter is cleared, the other
    // look is lined up (1 is the idle look, 0 the look here and there), and the next place is
    // requested.
    if (!state_is(idle ? "idle_look_tag"_n : "look_here_there_tag"_n)) {
      seeing_around_ = false;
      set_param(idle ? "idle_look"_n : "look_here_there"_n, false);
      alternating_look_ = idle ? 0 : 1;
      ask_wandering();
    }
  }

  if (++counter_firing_mode_ >= 5) {
    counter_firing_mode_ = 0;
    // Not during the pillar run: the runner is still near the pillar and would be stopped.
    const bool pillar_run = pillar_bool_ && !pillar_check_;
    // Repeats until firing_arrival() sees the firing stand and sets crouching_.
    if (firing_target_set_ && !pillar_run &&
        distance(transform().position(), target_point_firing_) <= kArrival && !crouching_)
      firing_arrival();
  }

  pillar_steps();
  cover_count();
}

// Stops the soldier and picks the pose from the place's CoverPoint. It may run several times at
// one place, because crouching_ and pillar_bool_ are set only once the animator has reached the
// right state.
void SoldierMovementA::firing_arrival() {
  clear_and_stop();
  set_param("after_fire_simple_run"_n, false);
  set_param("scared_run"_n, false);
  GameObject* place = target_transform_for_firing_.object().get();
  CoverPoint* props = place ? place->get_component<CoverPoint>() : nullptr;
  if (props && props->is_blocker) {
    set_param("crouch"_n, true);
    set_param("one_frame"_n, true);
    set_param("after_fire_simple_run"_n, false);
  }
  // Comes after the blocker case, so a place marked as both ends with "crouch" off and
  // "idle_pillar" on.
  if (props && props->is_pillar) {
    cover_ = Ref<CoverPoint>(props);
    set_param("crouch"_n, false);
    set_param("idle_pillar"_n, true);
    clear_and_stop();
    if (state_is("idle_for_pillar"_n)) pillar_bool_ = true;
  }
  if (state_is("firing_stand_tag"_n)) crouching_ = true;
}

// Plays the pillar sequence over many updates: leave the pillar for its exit point, stop there and
// fire, then count up to kStands and move on. pillar_bool_ is set for the whole sequence, and
// pillar_check_ marks that firing at the exit has begun.
void SoldierMovementA::pillar_steps() {
  NavMeshAgent* agent = navmesh.get();
  // The pillar run is made once per soldier.
  if (pillar_bool_ && !one_time_) {
    if (CoverPoint* props = cover_.get()) pillar_exit_ = props->get_pillar_new_destination();
    if (agent) {
      agent->reset_path();
      // Without an exit point there is no new destination, and the agent is only released from its
      // stop.
      if (Transform* exit = pillar_exit_.get())
        head_for(*agent, exit->position());
      else
        agent->set_is_stopped(false);
    }
    set_param("idle_pillar"_n, false);
    set_param("after_pillar_run"_n, true);
    one_time_ = true;
  }

  // A startle that came while it settled at the pillar lands it in "run" after the sequence has
  // begun; "run" leads back to the pillar only while "idle_pillar" is set, so set it again.
  if (pillar_bool_ && !pillar_check_) {
    if (state_is("run_tag"_n)) {
      set_param("scared_run"_n, false);
      set_param("idle_pillar"_n, true);
    } else if (state_is("pillar_run_tag"_n)) {
      set_param("idle_pillar"_n, false);
    }
  }

  // Counts outside the sequence too, so the first distance test can fall on the very update in
  // which the sequence begins.
  ++counter_pillar_;
  if (pillar_bool_ && counter_pillar_ >= 5) {
    counter_pillar_ = 0;
    Transform* exit = pillar_exit_.get();
    if (exit && distance(transform().position(), exit->position()) < kPillarExit) {
      face_player();
      clear_and_stop();
      set_param("after_pillar_run"_n, false);
      set_param("start_fire_for_pillar"_n, true);
      set_param("one_frame"_n, true);
      // Until the firing stand is seen, this block repeats on every fifth update while the soldier
      // is near the exit. Once set, the flag also lets update() test for firing arrivals again.
      if (state_is("firing_stand_tag"_n)) pillar_check_ = true;
    }
  }

  if (pillar_bool_ && pillar_check_ && !state_is("firing_stand_tag"_n)) {
    if (first_look_at_player_) {
      face_player();
      first_look_at_player_ = false;
    }
    fifteen_times_pillar_ += 1;
    set_param("crouch"_n, false);
  }

  if (fifteen_times_pillar_ >= kStands) {
    set_param("one_frame"_n, false);
    set_param("start_fire_for_pillar"_n, false);
    set_param("after_fire_simple_run"_n, true);
    fifteen_times_pillar_ = 0;
    if (agent) agent->speed = kCoverSpeed;
    // Ends the sequence before the next request, so start_firing() reacts to alerts again and the
    // arrival check is free for the new place.
    pillar_bool_ = false;
    ask_firing();
  }
}

// Counts stands at ordinary cover. firing_arrival() sets crouching_ when the firing stand is seen;
// when that state is left, one stand is counted and the flag cleared, so the next arrival check
// can begin another. After the 14th the soldier stays, and after the 15th it asks for a new place.
void SoldierMovementA::cover_count() {
  if (crouching_ && !state_is("firing_stand_tag"_n)) {
    // Only the first stand after an alert turns the soldier; later ones keep its facing.
    if (first_look_at_player_) {
      face_player();
      first_look_at_player_ = false;
    }
    crouching_ = false;
    fifteen_times_ += 1;
    set_param("crouch"_n, false);
  }
  if (fifteen_times_ >= kStands) {
    set_param("one_frame"_n, false);
    set_param("start_fire_for_pillar"_n, false);
    set_param("after_fire_simple_run"_n, true);
    fifteen_times_ = 0;
    if (NavMeshAgent* agent = navmesh.get()) agent->speed = kCoverSpeed;
    crouching_ = false;
    ask_firing();
  }
}

CORVANE_REGISTER_COMPONENT(SoldierMovementA);

}  // namespace corvane::game
