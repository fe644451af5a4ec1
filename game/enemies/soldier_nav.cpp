/*
 * Steers the agent of the soldier script that owns it: starts runs, stops them for the kill-cam
 * and tells when a place is reached. bind has to come first, because without an agent the steering
 * calls move nothing. A hold leaves a flag behind, which held_by_kill_cam, asked on each update,
 * turns into a single resume when the kill-cam is over.
 */
#include "game/enemies/soldier_nav.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/enemies/position_distributor.h"
#include "game/enemies/soldier_health.h"

namespace corvane::game {

namespace {
// Calls of arrived per distance check while moving: four answer false at once and the fifth
// measures.
constexpr int32_t kCheckEvery = 5;
}  // namespace

void SoldierNav::bind(Component& script, Ref<Animator>& anim) {
  GameObject& self = script.game_object();
  agent_ = Ref<NavMeshAgent>(self.get_component<NavMeshAgent>());
  if (GameObject* o = script.world().find_with_tag(tags::dest_wand))
    distributor_ = Ref<PositionDistributor>(o->get_component<PositionDistributor>());
  if (!anim) anim = Ref<Animator>(self.get_component_in_children<Animator>());
}

NavMeshAgent* SoldierNav::agent() const {
  return agent_.get();
}

PositionDistributor* SoldierNav::distributor() const {
  return distributor_.get();
}

bool SoldierNav::can_act(const Component& script) {
  if (!script.is_active_and_enabled()) return false;
  const auto* damage = script.game_object().get_component<SoldierHealth>();
  return !(damage && damage->is_dead());
}

void SoldierNav::run_to(const TransformRef& place, float min_speed, float max_speed) {
  const Transform* target = place.get();
  // Without an agent or a resolved place nothing changes, and an earlier run goes on as it was.
  if (NavMeshAgent* a = agent_.get(); a && target) {
    a->set_is_stopped(false);
    a->set_destination(target->position());
    a->speed = Random::range(min_speed, max_speed);
  }
}

void SoldierNav::resume() {
  if (NavMeshAgent* a = agent_.get()) a->set_is_stopped(false);
}

void SoldierNav::hold(bool clear_velocity) {
  if (NavMeshAgent* a = agent_.get()) {
    if (clear_velocity) a->set_velocity({});
    a->set_is_stopped(true);
  }
  resume_after_hold_ = true;
}

bool SoldierNav::held_by_kill_cam(bool clear_velocity) {
  if (mission_state().golden_bullet_running) {
    // The stop message reaches the soldiers of its moment; one that came later stops here.
    if (NavMeshAgent* a = agent_.get(); a && !a->is_stopped()) hold(clear_velocity);
    return true;
  }
  if (resume_after_hold_) {
    resume_after_hold_ = false;
    resume();
  }
  return false;
}

// Height is dropped, so a soldier at (0, 1, 0) is 0.1 from a place at (0.1, 0, 0) and counts as
// arrived.
float SoldierNav::flat_distance(const Vec3& a, const Vec3& b) {
  return distance(Vec3{a.x, 0.0f, a.z}, Vec3{b.x, 0.0f, b.z});
}

bool SoldierNav::arrived(const Transform& soldier, const TransformRef& place, bool& moving) {
  if (!moving || ++counter_ < kCheckEvery) return false;
  counter_ = 0;
  const Transform* target = place.get();
  // Written as a negated <= so that a NaN distance counts as not arrived.
  if (!target || !(flat_distance(soldier.position(), target->position()) <= kArrival)) return false;
  if (NavMeshAgent* a = agent_.get()) a->reset_path();
  moving = false;
  return true;
}

}  // namespace corvane::game
