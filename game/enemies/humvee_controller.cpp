/*
 * Drives a humvee to an end point and then opens fire. start() picks the target and hands it to
 * the agent, update() watches the distance until the vehicle is close enough, and the damage entry
 * points share destroyed(), which spawns the wreck and removes the object. is_moving and
 * is_destroyed gate these stages, so a kill is counted once. set_spawn_id() has to be called
 * before start() to influence the target.
 */
#include "game/enemies/humvee_controller.h"

#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/armour.h"
#include "game/enemies/enemy_links.h"

namespace corvane::game {

namespace {
constexpr int32_t kCheckEvery = 5;

int32_t count_positions(World& world, Name tag, std::vector<TransformRef>& out) {
  out.clear();
  if (GameObject* holder = world.find_with_tag(tag))
    if (Component* list = holder->get_component("class_of_trans"))
      enemy_links::read_transform_list(*list, "trasn", out);
  return static_cast<int32_t>(out.size());
}
}  // namespace

void HumveeController::describe(ComponentDescriber<HumveeController>& d) {
  d.field<&HumveeController::weapon>("weapon")
      .field<&HumveeController::destroyed_car>("destroyed_car")
      .field<&HumveeController::air_strike_explosion>("air_strike_explosion");
  d.op<&HumveeController::set_spawn_id>("set_spawn_id")
      .op<&HumveeController::damage>("damage")
      .op<&HumveeController::gun_hit>("damage_is")
      .op<&HumveeController::explode>("explode");
}

void HumveeController::awake() {
  agent = Ref<NavMeshAgent>(game_object().get_component<NavMeshAgent>());
}

void HumveeController::start() {
  is_destroyed = false;
  std::vector<TransformRef> points;
  max_start_pos = count_positions(world(), tags::humvee_spawn_pos, points);
  // The shared vector is cleared by each call, so the end points must be read last: the lookup
  // below indexes them.
  max_end_pos = count_positions(world(), tags::humvee_end_pos, points);
  stopping_distance = static_cast<float>(Random::range(5, 15));
  if (max_end_pos == 0) {
    log("humvee_controller: no end points (humvee_end_pos); standing where it is");
    is_moving = false;
    return;
  }
  // A spawn id without a matching end point, such as -1 or 4 when there are 4, is replaced by a
  // random index from 0 to 3.
  if (my_pos_id < 0 || my_pos_id >= max_end_pos) my_pos_id = Random::range(0, max_end_pos);
  const Transform* end = points[my_pos_id].get();
  // A dead end reference makes the humvee's own position the target, so the first distance check,
  // on the fifth update, already counts as arrival.
  target_point = end ? end->position() : transform().position();
  if (NavMeshAgent* a = agent.get()) {
    a->set_destination(target_point);
    a->speed = Random::range(7.0f, 9.0f);
  } else {
    log("humvee_controller: no NavMeshAgent on " + game_object().path());
  }
  is_moving = true;
}

void HumveeController::update() {
  if (!is_moving || is_destroyed) return;
  if (++counter < kCheckEvery) return;
  counter = 0;
  if (distance(transform().position(), target_point) > stopping_distance) return;
  if (NavMeshAgent* a = agent.get()) a->set_is_stopped(true);
  is_moving = false;
  if (GameObject* gun = weapon.get()) send(*gun, "start_firing"_n);
}

void HumveeController::damage(int32_t amount) {
  if (is_destroyed) return;
  total_health -= amount;
  // Zero still counts as alive: from 100, hits adding up to 100 leave the humvee standing and the
  // next point destroys it.
  if (total_health >= 0) return;
  destroyed(true);
}

void HumveeController::gun_hit(float amount) {
  (void)amount;
  damage(armour::kGunHit);
}

void HumveeController::explode() {
  if (is_destroyed) return;
  destroyed(false);
}

void HumveeController::destroyed(bool with_explosion) {
  // Raised first, because damage() and explode() test it and a later hit must not raise the quota
  // again.
  is_destroyed = true;
  mission_state().humvee_destroyed += 1;
  const Vec3 at = transform().position();
  if (GameObject* wreck = enemy_links::spawn_effect(world(), destroyed_car, at))
    wreck->transform().set_local_euler_angles(transform().local_euler_angles());
  if (with_explosion) enemy_links::spawn_effect(world(), air_strike_explosion, at);
  world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(HumveeController);

}  // namespace corvane::game
