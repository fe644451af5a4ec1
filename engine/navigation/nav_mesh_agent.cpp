/*
 * Turns requests on one agent into calls on the Detour crowd that the navigation system owns.
 * Enabling registers the agent there; crowd_index_ then links it to its crowd member, and a
 * negative index means it has none. has_path_, arrived_ and stopped_ record the order under way,
 * so a stopped agent can keep its destination and resume it later. The system's per-frame update
 * reads these flags, writes the transform and sets arrived_ when the goal is reached.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <cmath>
#include <limits>

#include "engine/navigation/nav_impl.h"
#include "engine/navigation/navigation_system.h"
#include "engine/runtime/game_object.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(NavMeshAgent);

namespace {
NavigationState* state_of(const NavMeshAgent& a) {
  auto* system = a.world().find_system<NavigationSystem>();
  return system ? &system->state() : nullptr;
}
}  // namespace

void NavMeshAgent::on_enable() {
  world().system<NavigationSystem>().add_agent(*this);
}

void NavMeshAgent::on_disable() {
  if (auto* system = world().find_system<NavigationSystem>()) system->remove_agent(*this);
  has_path_ = false;
}

bool NavMeshAgent::set_destination(const Vec3& target) {
  NavigationState* s = state_of(*this);
  const dtCrowdAgent* ag = s ? s->agent(*this) : nullptr;
  if (!ag) return false;
  // The query and filter come from the crowd, so this check walks the same polygons that the
  // crowd's planner uses for filter 0.
  const dtNavMeshQuery* q = s->crowd->getNavMeshQuery();
  const dtQueryFilter* filter = s->crowd->getFilter(0);
  Vec3 extent = s->extent_for(*this);
  dtPolyRef end_ref = 0;
  float end[3];
  q->findNearestPoly(as_floats(target), as_floats(extent), filter, &end_ref, end);
  if (!end_ref) return false;
  dtPolyRef start_ref = ag->corridor.getFirstPoly();
  int n = 0;
  dtStatus st = q->findPath(start_ref, end_ref, ag->npos, end, filter, s->path_buffer.data(), &n,
                            static_cast<int>(s->path_buffer.size()));
  // findPath can succeed with a partial path toward an unreachable goal, so the last polygon must
  // be the goal's. The path itself is then dropped: it only proves reachability, and the crowd
  // plans its own. No field has changed yet, so a failure keeps the previous path.
  if (dtStatusFailed(st) || n == 0 || s->path_buffer[n - 1] != end_ref) return false;
  destination_ = to_vec3(end);
  has_path_ = true;
  arrived_ = false;
  // A stopped agent just stores the goal; set_is_stopped(false) sends it to the crowd.
  if (!stopped_) s->crowd->requestMoveTarget(crowd_index_, end_ref, end);
  return true;
}

Vec3 NavMeshAgent::velocity() const {
  NavigationState* s = state_of(*this);
  const dtCrowdAgent* ag = s ? s->agent(*this) : nullptr;
  return ag ? to_vec3(ag->vel) : Vec3{};
}

void NavMeshAgent::set_velocity(const Vec3& v) {
  NavigationState* s = state_of(*this);
  if (!s || !s->agent(*this)) return;
  if (!has_path_ || stopped_ || arrived_) {
    s->crowd->requestMoveVelocity(crowd_index_, as_floats(v));
    return;
  }
  // With a path the push is taken now and steering carries on from it.
  dtCrowdAgent* ag = s->crowd->getEditableAgent(crowd_index_);
  for (int k = 0; k < 3; ++k) ag->vel[k] = ag->nvel[k] = (&v.x)[k];
}

void NavMeshAgent::set_is_stopped(bool stopped) {
  if (stopped == stopped_) return;
  stopped_ = stopped;
  NavigationState* s = state_of(*this);
  if (!s || !s->agent(*this)) return;
  if (stopped) {
    s->crowd->resetMoveTarget(crowd_index_);
    dtCrowdAgent* ag = s->crowd->getEditableAgent(crowd_index_);
    // Dropping the target alone would let the agent brake by its acceleration: from 3.5 at 8 per
    // second squared, about 0.44 s of coasting.
    for (int k = 0; k < 3; ++k) ag->vel[k] = ag->nvel[k] = ag->dvel[k] = 0;
  } else if (has_path_ && !arrived_) {
    Vec3 target = destination_;
    // Cleared first, so if the goal can no longer be reached the agent ends up without a path.
    has_path_ = false;
    set_destination(target);
  }
}

void NavMeshAgent::reset_path() {
  has_path_ = false;
  arrived_ = false;
  NavigationState* s = state_of(*this);
  if (s && s->agent(*this)) s->crowd->resetMoveTarget(crowd_index_);
}

bool NavMeshAgent::path_pending() const {
  NavigationState* s = state_of(*this);
  const dtCrowdAgent* ag = s ? s->agent(*this) : nullptr;
  if (!ag || !has_path_ || stopped_) return false;
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remaining_distance() const {
  if (!has_path_) return 0;
  NavigationState* s = state_of(*this);
  const dtCrowdAgent* ag = s ? s->agent(*this) : nullptr;
  Vec3 pos = transform().position();
  // No usable corners in these states, so this is the straight line from the transform.
  if (!ag || arrived_ || stopped_) return distance(pos, destination_);
  if (path_pending()) return std::numeric_limits<float>::infinity();
  pos = to_vec3(ag->npos);
  float total = 0;
  Vec3 at = pos;
  for (int i = 0; i < ag->ncorners; ++i) {
    Vec3 c = to_vec3(&ag->cornerVerts[3 * i]);
    total += distance(at, c);
    at = c;
  }
  // The crowd keeps just the next few corners. When the last one is not the path's end, a straight
  // line covers the rest: corners 3 and 4 apart with the goal 5 beyond give 12.
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    total += distance(at, destination_);
  return total;
}

bool NavMeshAgent::warp(const Vec3& position) {
  NavigationState* s = state_of(*this);
  if (!s || !s->crowd || !registered_) {
    transform().set_position(position);
    return false;
  }
  has_path_ = false;
  arrived_ = false;
  // Leaving and rejoining the crowd makes place() snap to the mesh and record the new transform
  // version. If that fails, the object stays at the requested position outside the crowd.
  s->unplace(*this);
  transform().set_position(position);
  s->place(*this);
  return crowd_index_ >= 0;
}

}  // namespace corvane
