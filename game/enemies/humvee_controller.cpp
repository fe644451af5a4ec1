/*
 * Takes a humvee from spawn to wreck: awake() finds the agent, start() picks an end point and
 * sends the agent there, and update() measures the straight-line distance left until park() stops
 * it and switches the gun on. Parking is final, since nothing but start() sets is_moving_ again.
 * Hits go through hull_, and a true answer from it leads to destroyed().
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
#include "game/enemies/enemy_links.h"
#include "game/enemies/position_list.h"

namespace corvane::game {

namespace {
// Updates from one distance check to the next; 18 stalled checks therefore take 90 updates.
constexpr int32_t kCheckEvery = 5;
// Checks (of kCheckEvery frames) without getting nearer than kProgress before a humvee that meets
// another one gives way; the other must be within kGiveWayRange, centre to centre.
constexpr int32_t kStalledChecks = 18;
constexpr float kProgress = 0.5f;
constexpr float kGiveWayRange = 8.0f;

// Clears out first, so a missing holder or list gives 0 and an empty vector rather than the points
// of an earlier call.
int32_t count_positions(World& world, Name tag, std::vector<TransformRef>& out) {
  out.clear();
  if (GameObject* holder = world.find_with_tag(tag))
    if (const PositionList* list = holder->get_component<PositionList>()) out = list->positions;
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
  agent_ = Ref<NavMeshAgent>(game_object().get_component<NavMeshAgent>());
}

void HumveeController::start() {
  hull_.repair();
  std::vector<TransformRef> points;
  max_start_pos_ = count_positions(world(), tags::humvee_spawn_pos, points);
  // Has to be the second call: it refills points, which is indexed below as the end points.
  max_end_pos_ = count_positions(world(), tags::humvee_end_pos, points);
  stopping_distance_ = static_cast<float>(Random::range(5, 15));
  if (max_end_pos_ == 0) {
    log("humvee_controller: no end points (humvee_end_pos); standing where it is");
    is_moving_ = false;
    return;
  }
  // The spawn id doubles as an index into the end points. With three of them id 2 is kept, while
  // -1 or 3 is replaced by a random one.
  if (my_pos_id_ < 0 || my_pos_id_ >= max_end_pos_) my_pos_id_ = Random::range(0, max_end_pos_);
  const Transform* end = points[my_pos_id_].get();
  target_point_ = end ? end->position() : transform().position();
  if (NavMeshAgent* a = agent_.get()) {
    a->set_destination(target_point_);
    a->speed = Random::range(7.0f, 9.0f);
    closest_left_ = distance(transform().position(), target_point_);
  } else {
    log("humvee_controller: no NavMeshAgent on " + game_object().path());
  }
  is_moving_ = true;
}

void HumveeController::update() {
  if (!is_moving_ || hull_.destroyed()) return;
  if (++counter_ < kCheckEvery) return;
  counter_ = 0;
  const float left = distance(transform().position(), target_point_);
  if (left > stopping_distance_ && !should_give_way()) return;
  park();
}

void HumveeController::park() {
  if (NavMeshAgent* a = agent_.get()) a->set_is_stopped(true);
  is_moving_ = false;
  if (GameObject* gun = weapon.get()) send(*gun, "start_firing"_n);
}

// Two humvees head-on in a lane push against each other for good; the later one stops where it
// is and fires from there, and one that then finds its way blocked by it does the same.
bool HumveeController::should_give_way() {
  const float left = distance(transform().position(), target_point_);
  // Measured against the best distance so far, so slow progress adds up: from 20, checks at 19.8
  // and 19.6 count as stalled, and 19.4 sets a new best.
  if (left < closest_left_ - kProgress) {
    closest_left_ = left;
    stalled_checks_ = 0;
    return false;
  }
  if (++stalled_checks_ < kStalledChecks) return false;
  // Starts a new round whatever the search finds, with the present distance as the mark to beat
  // even if it was pushed back.
  stalled_checks_ = 0;
  closest_left_ = left;
  world().find_all_with_tag(game_object().tag(), nearby_);
  const Vec3 here = transform().position();
  for (GameObject* o : nearby_) {
    if (o == &game_object() || o->destroyed()) continue;
    const auto* other = o->get_component<HumveeController>();
    if (!other || other->hull_.destroyed()) continue;
    if (distance(here, o->transform().position()) > kGiveWayRange) continue;
    // The serial breaks the tie between two moving humvees: of 12 and 15 the second parks and the
    // first drives on. Without it both could stop.
    if (!other->is_moving_ || o->serial() < game_object().serial()) return true;
  }
  return false;
}

void HumveeController::damage(int32_t amount) {
  if (hull_.damage(amount)) destroyed(true);
}

void HumveeController::gun_hit(float amount) {
  if (hull_.gun_hit(amount)) destroyed(true);
}

void HumveeController::explode() {
  if (hull_.explode()) destroyed(false);
}

// Adds to the quota on every call, so it must be entered only on a true answer from hull_. The
// transform is read before the object is given up to the world.
void HumveeController::destroyed(bool with_explosion) {
  mission_state().humvee_destroyed += 1;
  const Vec3 at = transform().position();
  if (GameObject* wreck = enemy_links::spawn_effect(world(), destroyed_car, at))
    wreck->transform().set_local_euler_angles(transform().local_euler_angles());
  if (with_explosion) enemy_links::spawn_effect(world(), air_strike_explosion, at);
  world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(HumveeController);

}  // namespace corvane::game
