/*
 * Drives one soldier through a repeating cycle: run to an attack place, shoot for a while, crouch,
 * ask for another place. Requests go to the PositionDistributor, and next_pos_is() takes a place
 * and starts the run. update() notices the arrival and follows the animator through wait_, whose
 * steps lead to fire() and check_end_state(), so the animation paces the shots. A hit during a run
 * and the golden-bullet hold both stop the agent, and start_movement() must release it afterwards.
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
#include "game/enemies/soldier_health.h"

namespace corvane::game {

namespace {
// Animator states, awaited through wait_ and compared in check_end_state(). They must match the
// animator's own state names, or the cycle cannot advance.
const Name kShootingState{"shooting_state"};
const Name kCrouchState{"crouch_state"};
const Name kHitState{"hit_state"};

// Animator parameters, unlike the states above; this code only sets them.
const Name kRunning{"running"};
const Name kHide{"hide"};
const Name kAttack{"attack"};
const Name kShoot{"shoot"};
const Name kBeingHit{"being_hit"};
const Name kRandRunning{"rand_running"};

constexpr float kArrival = 0.2f;
// Counted in updates, not seconds: arrival is tested on every fifth update of a run.
constexpr int32_t kCheckEvery = 5;
constexpr int32_t kPlayerShotEvery = 5;
constexpr float kHitFlash = 0.2f;
}  // namespace

void AttackRoutine::describe(ComponentDescriber<AttackRoutine>& d) {
  d.field<&AttackRoutine::animator_object>("animtor_obj")
      .field<&AttackRoutine::anim_controller>("anim_controller")
      .field<&AttackRoutine::bullet_prefab>("bullet_prefab")
      .field<&AttackRoutine::bullet_fire_pos>("bullet_fire_pos");
  // play_hit_2() schedules make_hit_false by its registered name, so that string and the one in
  // invoke() must stay equal.
  d.op<&AttackRoutine::play_hit_2>("play_hit_2")
      .op<&AttackRoutine::stop_movement>("stop_movement")
      .op<&AttackRoutine::start_movement>("start_movement")
      .op<&AttackRoutine::release_position>("release_position")
      .op<&AttackRoutine::request_for_next_attacking_pos>("request_for_next_attacking_pos")
      .op<&AttackRoutine::start_attack>("start_attack")
      .op<&AttackRoutine::make_hit_false>("make_hit_false");
}

void AttackRoutine::awake() {
  agent_ = Ref<NavMeshAgent>(game_object().get_component<NavMeshAgent>());
  if (GameObject* o = world().find_with_tag(tags::dest_wand))
    distributor_ = Ref<PositionDistributor>(o->get_component<PositionDistributor>());
  // An animator set in the content wins; the search through the children is only the fallback.
  if (!anim_controller)
    anim_controller = Ref<Animator>(game_object().get_component_in_children<Animator>());
}

// The template keeps this switched off; the first enabling is the hand-over.
void AttackRoutine::on_enable() {
  if (first_enabling_done_) return;
  first_enabling_done_ = true;
  request_for_next_attacking_pos();
  if (GameObject* p = world().find_with_tag(tags::Player))
    player_transform = TransformRef(Ref<GameObject>(p));
  if (const Camera* camera = Camera::main(world()))
    cam_transform = TransformRef(Ref<GameObject>(&camera->game_object()));
}

bool AttackRoutine::can_act() const {
  if (!is_active_and_enabled()) return false;
  // A soldier without a SoldierHealth component counts as alive.
  const auto* damage = game_object().get_component<SoldierHealth>();
  return !(damage && damage->is_dead);
}

void AttackRoutine::set_bool(Name p, bool v) {
  if (Animator* a = anim_controller.get()) a->set_bool(p, v);
}

void AttackRoutine::request_for_next_attacking_pos() {
  if (!can_act()) return;
  if (PositionDistributor* d = distributor_.get())
    d->get_random_attacking_pos_2(*this, mover_pos_number);
  else
    log("enemy_attacking_1: no position_distributor on an object tagged dest_wand");
}

void AttackRoutine::next_pos_is(const TransformRef& place, int32_t index) {
  target_transform = place;
  mover_pos_number = index;
  move_to_next_pos();
}

void AttackRoutine::move_to_next_pos() {
  const Transform* target = target_transform.get();
  if (NavMeshAgent* a = agent_.get(); a && target) {
    // The agent may still be stopped from a hit, so it is released before it gets a new
    // destination.
    a->set_is_stopped(false);
    a->set_destination(target->position());
    // A fresh speed for each run keeps soldiers from moving in step.
    a->speed = Random::range(3.5f, 4.5f);
  }
  is_running = true;
  set_bool(kRunning, true);
  if (Animator* a = anim_controller.get()) a->set_float(kRandRunning, 0);
}

void AttackRoutine::update() {
  if (mission_state().golden_bullet_running) {
    // The stop message reaches the soldiers of its moment; one that came later stops here.
    if (NavMeshAgent* a = agent_.get(); a && !a->is_stopped()) stop_movement();
    // Returning here also skips the arrival check and wait_, so no shot is fired and the cycle
    // stands still during the kill-cam.
    return;
  }
  // stop_movement() sets this flag, so the first update outside the kill-cam frees the agent once.
  // A stop requested without a kill-cam is undone here as well.
  if (golden_bullet_start) {
    golden_bullet_start = false;
    start_movement();
  }
  if (is_running && ++counter_ >= kCheckEvery) {
    counter_ = 0;
    const Transform* target = target_transform.get();
    if (target && distance(transform().position(), target->position()) <= kArrival) {
      if (NavMeshAgent* a = agent_.get()) a->reset_path();
      is_running = false;
      start_attack();
    }
  }
  const StateWait::Step step = wait_.follow(anim_controller.get());
  if (step == StateWait::Step::Started) {
    const Animator* a = anim_controller.get();
    // wait_ also reports the start of the crouch and hit states, which must not fire a bullet.
    if (a && a->current_state(0).is_name(kShootingState)) {
      face_player();
      if (!mission_state().golden_bullet_running) fire();
    }
  } else if (step == StateWait::Step::Ended) {
    check_end_state(wait_.name());
  }
}

void AttackRoutine::start_attack() {
  is_running = false;
  // The upper bound is exclusive for whole numbers, so this gives 5 to 14.
  max_shooting_allowed = Random::range(5, 15);
  set_bool(kHide, true);
  set_bool(kAttack, true);
  set_bool(kShoot, true);
  wait_.await(kShootingState);
  face_player();
}

void AttackRoutine::check_end_state(Name state) {
  if (state == kShootingState) {
    shoot_counter += 1;
    // The count goes up before the test, so a limit of 5 lets five endings continue and the sixth
    // leads to the crouch: six shooting states in all.
    if (shoot_counter > max_shooting_allowed) {
      shoot_counter = 0;
      set_bool(kShoot, false);
      set_bool(kHide, false);
      set_bool(kAttack, false);
      wait_.await(kCrouchState);
    } else {
      wait_.await(kShootingState);
    }
  } else if (state == kCrouchState) {
    request_for_next_attacking_pos();
  } else if (state == kHitState) {
    // The run's target and is_running were left alone by the hit, so freeing the agent is enough
    // to continue.
    start_movement();
    set_bool(kBeingHit, false);
  }
}

void AttackRoutine::face_player() {
  const Transform* p = player_transform.get();
  if (!p) return;
  facing::turn_to(transform(), p->position());
  // The body may be this very object, which has just been turned.
  if (GameObject* body = animator_object.get(); body && body != &game_object())
    facing::turn_to(body->transform(), p->position());
}

void AttackRoutine::fire() {
  EnemyBullet* mover =
      spawn_enemy_bullet(world(), bullet_prefab, bullet_fire_pos, transform().position());
  if (!mover) return;
  bullet_count += 1;
  const Transform* player = player_transform.get();
  // Bullets 5, 10, 15 and so on aim at the player's exact position; without a player they scatter
  // like the rest.
  if (bullet_count % kPlayerShotEvery == 0 && player) {
    mover->set_target(player->position());
    return;
  }
  const Transform* cam = cam_transform.get();
  // Scatter is centred on the camera, else on the player, else on the origin.
  const Vec3 c = cam ? cam->position() : (player ? player->position() : Vec3{});
  // Whole steps from -2 to 1, as the upper bound is exclusive. With the camera at (10, 2, 30), a =
  // -2 and b = 0.5 the bullet aims at (8, 2.5, 30).
  const float a = static_cast<float>(Random::range(-2, 2));
  const float b = Random::range(-1.5f, 0.5f);
  mover->set_target({c.x + a, c.y + b, c.z});
}

void AttackRoutine::play_hit_2() {
  // A standing soldier only flashes the hit for 0.2 s; wait_ is left alone, so the shooting cycle
  // goes on underneath.
  if (!is_running) {
    set_bool(kBeingHit, true);
    invoke("make_hit_false"_n, kHitFlash);
    return;
  }
  if (NavMeshAgent* a = agent_.get()) a->set_is_stopped(true);
  set_bool(kBeingHit, true);
  // A running soldier stays stopped until the hit state ends, when check_end_state() clears the
  // flag and lets him run on.
  wait_.await(kHitState);
}

void AttackRoutine::make_hit_false() {
  set_bool(kBeingHit, false);
}

void AttackRoutine::stop_movement() {
  if (NavMeshAgent* a = agent_.get()) {
    a->set_velocity({});
    a->set_is_stopped(true);
  }
  golden_bullet_start = true;
}

void AttackRoutine::start_movement() {
  if (NavMeshAgent* a = agent_.get()) a->set_is_stopped(false);
}

void AttackRoutine::release_position() {
  // Only the distributor is told; mover_pos_number keeps its value and is passed along with the
  // next request.
  if (PositionDistributor* d = distributor_.get()) d->release_attacking_pos(mover_pos_number);
}

CORVANE_REGISTER_COMPONENT(AttackRoutine);

}  // namespace corvane::game
