/*
 * Drives a soldier through a repeating cycle: ask the distributor for a place, run there, shoot a
 * burst, crouch, ask again. next_pos_is takes the place and starts the run, and update notices the
 * arrival and calls start_attack. From then on the animator sets the pace: wait_ watches one named
 * state, whose start can fire a shot and whose end goes to check_end_state, which picks what comes
 * next. A change to the cycle therefore has to keep the animator flags and the await calls in
 * step.
 */
#include "game/enemies/attack_routine.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/enemy_bullet.h"
#include "game/enemies/facing.h"
#include "game/enemies/position_distributor.h"

namespace corvane::game {

namespace {
const Name kShootingState{"shooting_state"};
const Name kCrouchState{"crouch_state"};
const Name kHitState{"hit_state"};

const Name kRunning{"running"};
const Name kHide{"hide"};
const Name kAttack{"attack"};
const Name kShoot{"shoot"};
const Name kBeingHit{"being_hit"};
const Name kRandRunning{"rand_running"};

constexpr int32_t kPlayerShotEvery = 5;
constexpr float kHitFlash = 0.2f;
}  // namespace

void AttackRoutine::describe(ComponentDescriber<AttackRoutine>& d) {
  // The strings are the names that content is bound by, so "animtor_obj" has to keep its spelling
  // even though the member is called animator_object.
  d.field<&AttackRoutine::animator_object>("animtor_obj")
      .field<&AttackRoutine::anim_controller>("anim_controller")
      .field<&AttackRoutine::bullet_prefab>("bullet_prefab")
      .field<&AttackRoutine::bullet_fire_pos>("bullet_fire_pos");
  d.op<&AttackRoutine::play_hit_2>("play_hit_2")
      .op<&AttackRoutine::stop_movement>("stop_movement")
      .op<&AttackRoutine::start_movement>("start_movement")
      .op<&AttackRoutine::release_position>("release_position")
      .op<&AttackRoutine::request_for_next_attacking_pos>("request_for_next_attacking_pos")
      .op<&AttackRoutine::start_attack>("start_attack")
      .op<&AttackRoutine::make_hit_false>("make_hit_false");
}

void AttackRoutine::awake() {
  nav_.bind(*this, anim_controller);
}

// The template keeps this switched off; the first enabling is the hand-over.
void AttackRoutine::on_enable() {
  if (first_enabling_done_) return;
  first_enabling_done_ = true;
  request_for_next_attacking_pos();
  if (GameObject* p = world().find_with_tag(tags::Player))
    player_transform_ = TransformRef(Ref<GameObject>(p));
  if (const Camera* camera = Camera::main(world()))
    cam_transform_ = TransformRef(Ref<GameObject>(&camera->game_object()));
}

void AttackRoutine::set_bool(Name p, bool v) {
  if (Animator* a = anim_controller.get()) a->set_bool(p, v);
}

void AttackRoutine::request_for_next_attacking_pos() {
  if (!SoldierNav::can_act(*this)) return;
  if (PositionDistributor* d = nav_.distributor())
    d->get_random_attacking_pos_2(*this, mover_pos_number_);
  else
    log("enemy_attacking_1: no position_distributor on an object tagged dest_wand");
}

void AttackRoutine::next_pos_is(const TransformRef& place, int32_t index) {
  target_transform_ = place;
  mover_pos_number_ = index;
  move_to_next_pos();
}

void AttackRoutine::move_to_next_pos() {
  nav_.run_to(target_transform_, 3.5f, 4.5f);
  is_running_ = true;
  set_bool(kRunning, true);
  if (Animator* a = anim_controller.get()) a->set_float(kRandRunning, 0);
}

void AttackRoutine::update() {
  // Returning this early leaves arrival and animator progress unread during the hold, so no step
  // of the cycle is taken then.
  if (nav_.held_by_kill_cam(true)) return;
  if (nav_.arrived(transform(), target_transform_, is_running_)) start_attack();
  const StateWait::Step step = wait_.follow(anim_controller.get());
  if (step == StateWait::Step::Started) {
    const Animator* a = anim_controller.get();
    // Crouch and hit states are awaited through the same wait_, so their starts arrive here too;
    // only the shooting state may fire.
    if (a && a->current_state(0).is_name(kShootingState)) {
      face_player();
      if (!mission_state().golden_bullet_running) fire();
    }
  } else if (step == StateWait::Step::Ended) {
    check_end_state(wait_.name());
  }
}

void AttackRoutine::start_attack() {
  is_running_ = false;
  max_shooting_allowed_ = Random::range(5, 15);
  set_bool(kHide, true);
  set_bool(kAttack, true);
  set_bool(kShoot, true);
  wait_.await(kShootingState);
  face_player();
}

void AttackRoutine::check_end_state(Name state) {
  if (state == kShootingState) {
    shoot_counter_ += 1;
    // The counter goes up before the test: with a limit of 5, the ends of shots one to five wait
    // for another shot and the end of the sixth closes the burst.
    if (shoot_counter_ > max_shooting_allowed_) {
      shoot_counter_ = 0;
      set_bool(kShoot, false);
      set_bool(kHide, false);
      set_bool(kAttack, false);
      // The next place is requested when the crouch state ends, not here, so the soldier finishes
      // crouching before he runs.
      wait_.await(kCrouchState);
    } else {
      wait_.await(kShootingState);
    }
  } else if (state == kCrouchState) {
    request_for_next_attacking_pos();
  } else if (state == kHitState) {
    start_movement();
    set_bool(kBeingHit, false);
  }
}

void AttackRoutine::face_player() {
  const Transform* p = player_transform_.get();
  if (!p) return;
  facing::turn_to(transform(), p->position());
  // When the visible body is this very object it has been turned already.
  if (GameObject* body = animator_object.get(); body && body != &game_object())
    facing::turn_to(body->transform(), p->position());
}

void AttackRoutine::fire() {
  EnemyBullet* mover =
      spawn_enemy_bullet(world(), bullet_prefab, bullet_fire_pos, transform().position());
  if (!mover) return;
  // Counted only after a successful spawn, and never reset between bursts: after a first burst of
  // six, the fourth shot of the next one is number 10 and goes straight at the player.
  bullet_count_ += 1;
  const Transform* player = player_transform_.get();
  if (bullet_count_ % kPlayerShotEvery == 0 && player) {
    mover->set_target(player->position());
    return;
  }
  const Transform* cam = cam_transform_.get();
  // The other shots scatter around the camera, falling back to the player and then to the origin.
  // With the camera at (10, 2, 0), a = -1 and b = -0.5, the bullet heads for (9, 1.5, 0).
  const Vec3 c = cam ? cam->position() : (player ? player->position() : Vec3{});
  const float a = static_cast<float>(Random::range(-2, 2));
  const float b = Random::range(-1.5f, 0.5f);
  mover->set_target({c.x + a, c.y + b, c.z});
}

// A standing soldier only flashes the hit flag for 0.2 seconds and wait_ stays untouched, so his
// burst goes on counting. A running one is halted until the hit state ends, when check_end_state
// resumes the run; is_running_ stays true throughout.
void AttackRoutine::play_hit_2() {
  if (!is_running_) {
    set_bool(kBeingHit, true);
    invoke("make_hit_false"_n, kHitFlash);
    return;
  }
  if (NavMeshAgent* a = nav_.agent()) a->set_is_stopped(true);
  set_bool(kBeingHit, true);
  wait_.await(kHitState);
}

void AttackRoutine::make_hit_false() {
  set_bool(kBeingHit, false);
}

void AttackRoutine::stop_movement() {
  nav_.hold(true);
}

void AttackRoutine::start_movement() {
  nav_.resume();
}

void AttackRoutine::release_position() {
  // Gives back the number stored by next_pos_is, which is -1 until a first place has been
  // assigned.
  if (PositionDistributor* d = nav_.distributor()) d->release_attacking_pos(mover_pos_number_);
}

CORVANE_REGISTER_COMPONENT(AttackRoutine);

}  // namespace corvane::game
