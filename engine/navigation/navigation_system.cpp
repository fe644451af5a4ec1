// The crowd: agents join and leave it, it steps once per frame, and agents write back poses.
#include "engine/navigation/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/navigation/nav_impl.h"
#include "engine/navigation/nav_mesh_bake.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/main_queue.h"

namespace corvane {

// Keeps a Detour crowd in step with game objects. Setting a mesh discards the old crowd, makes a
// new one over that mesh and places the registered agents on it; a build ends in the same call, at
// once or through the main-thread queue. Each update first pushes changed settings and outside
// moves into the crowd, then steps it, then copies positions and headings back. Mesh, crowd, agent
// list and workers live in one shared state, which background builds reference only weakly.
void NavigationState::apply_params(NavMeshAgent& a, bool force) {
  const float now[5] = {a.speed, a.acceleration, a.radius, a.height, a.auto_braking ? 1.0f : 0.0f};
  if (!force && std::equal(now, now + 5, a.applied_)) return;
  // Remembered even without a crowd slot; place() later forces a full apply, so nothing noted here
  // is lost.
  std::copy(now, now + 5, a.applied_);
  if (!crowd || a.crowd_index_ < 0) return;
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  p.radius = std::clamp(a.radius, 0.01f, kMaxAgentRadius);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  // Both ranges scale with the clamped radius: 0.5, if under the cap, gives 6 for neighbours and
  // 15 for path shortcuts.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 3;
  p.separationWeight = 2.0f;
  crowd->updateAgentParameters(a.crowd_index_, &p);
}

void NavigationState::place(NavMeshAgent& a) {
  if (!crowd || a.crowd_index_ >= 0) return;
  const NavMeshData& d = mesh->data();
  Vec3 pos = a.transform().position();
  Vec3 extent = extent_for(a);
  dtPolyRef ref = 0;
  float nearest[3];
  d.query->findNearestPoly(as_floats(pos), as_floats(extent), &d.filter, &ref, nearest);
  // A zero ref means no polygon lies within the extent around the agent. The warning is logged
  // once, until a placement succeeds.
  if (!ref) {
    if (!a.warned_off_mesh_)
      log_engine("navigation", "agent '" + a.game_object().path() +
                                   "' is not close enough to the nav mesh to be placed");
    a.warned_off_mesh_ = true;
    return;
  }
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  // Placeholder values that only get the agent a slot; the forced apply_params below replaces
  // them.
  p.radius = 0.5f;
  p.height = 2.0f;
  int idx = crowd->addAgent(nearest, &p);
  if (idx < 0) {
    log_engine("navigation", "crowd is full; agent '" + a.game_object().path() + "' not placed");
    return;
  }
  a.crowd_index_ = idx;
  a.warned_off_mesh_ = false;
  // Forced because applied_ may already match the agent's settings from an earlier crowd, while
  // this new slot holds only the placeholders.
  apply_params(a, true);
  a.transform().set_position(to_vec3(nearest));
  // Read after the snap to the mesh, so update_agents doesn't mistake that write for a move by
  // game code.
  a.written_version_ = a.transform().version();
}

void NavigationState::unplace(NavMeshAgent& a) {
  if (crowd && a.crowd_index_ >= 0) crowd->removeAgent(a.crowd_index_);
  a.crowd_index_ = -1;
}

// ---- NavigationSystem --------------------------------------------------------------------------

NavigationSystem::NavigationSystem(World& world)
    : state_(std::make_shared<NavigationState>(world)) {}

// Waits for running builds, then clears the agents' slots and registration, as they may outlive
// the crowd those numbers index.
NavigationSystem::~NavigationSystem() {
  for (auto& w : state_->workers)
    if (w.joinable()) w.join();
  for (auto& r : state_->agents)
    if (NavMeshAgent* a = r.get()) {
      a->crowd_index_ = -1;
      a->registered_ = false;
    }
}

void NavigationSystem::post_update(World& world) {
  update_agents(world.time().delta());
}

// Slot numbers belong to one crowd, so they are cleared before it goes. The crowd is freed before
// the mesh is replaced because it keeps a raw pointer into it. Paths are dropped too; a null mesh
// leaves agents registered but unplaced.
void NavigationSystem::set_nav_mesh(std::shared_ptr<const NavMesh> mesh) {
  NavigationState& s = *state_;
  for (auto& r : s.agents)
    if (NavMeshAgent* a = r.get()) {
      a->crowd_index_ = -1;
      a->has_path_ = false;
    }
  s.crowd.reset();
  s.mesh = std::move(mesh);
  if (!s.mesh) return;
  s.crowd.reset(dtAllocCrowd());
  if (!s.crowd ||
      !s.crowd->init(kMaxCrowdAgents, kMaxAgentRadius, &s.mesh->data().mesh.operator*())) {
    log_engine("navigation", "could not create the crowd");
    s.crowd.reset();
    return;
  }
  for (auto& r : s.agents)
    if (NavMeshAgent* a = r.get()) s.place(*a);
}

const std::shared_ptr<const NavMesh>& NavigationSystem::nav_mesh() const {
  return state_->mesh;
}

bool NavigationSystem::build(const GameObject& root, const NavMeshBuildSettings& settings,
                             std::string_view layout_id) {
  return build(NavMeshGeometry::collect(root), settings, layout_id);
}

namespace {
// The process cache, then a bake on disk, then a build (which is baked for next time).
NavMeshBuildResult find_or_build(const std::string& layout_id, uint64_t hash,
                                 const NavMeshGeometry& geometry,
                                 const NavMeshBuildSettings& settings) {
  NavMeshBuildResult r;
  const std::string key = NavMeshCache::key(layout_id, hash);
  if ((r.mesh = NavMeshCache::find(key))) return r;
  if ((r.mesh = NavMeshBakes::load(layout_id, hash, settings))) {
    NavMeshCache::store(key, r.mesh);
    return r;
  }
  r = NavMeshBuilder::build(geometry, settings);
  // A failure is not cached, so the next request builds again.
  if (!r.mesh) return r;
  // The result is ignored: a failed write costs only a later rebuild. The tile bytes serve just
  // this save and are dropped afterwards.
  NavMeshBakes::save(layout_id, hash, r.tile);
  r.tile.clear();
  NavMeshCache::store(key, r.mesh);
  return r;
}
}  // namespace

bool NavigationSystem::build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                             std::string_view layout_id) {
  const std::string id(layout_id);
  NavMeshBuildResult r =
      find_or_build(id, NavMeshCache::hash(geometry, settings), geometry, settings);
  // On failure the mesh and crowd in use stay as they were.
  if (!r.mesh) {
    log_engine("navigation", "nav mesh for '" + id + "' not built: " + r.error);
    return false;
  }
  set_nav_mesh(std::move(r.mesh));
  return true;
}

void NavigationSystem::build_async(NavMeshGeometry geometry, const NavMeshBuildSettings& settings,
                                   const std::string& layout_id) {
  // Hashed before the geometry is moved into the worker. Only the in-memory cache is tried here;
  // reading a bake from disk is left to the worker.
  const uint64_t hash = NavMeshCache::hash(geometry, settings);
  if (auto cached = NavMeshCache::find(NavMeshCache::key(layout_id, hash))) {
    set_nav_mesh(std::move(cached));
    return;
  }
  if (synchronous_builds_) {
    build(geometry, settings, layout_id);
    return;
  }
  ++state_->builds_pending;
  std::weak_ptr<NavigationState> weak = state_;
  state_->workers.emplace_back([weak, hash, layout_id, settings, g = std::move(geometry)]() {
    auto result = std::make_shared<NavMeshBuildResult>(find_or_build(layout_id, hash, g, settings));
    MainThreadQueue::instance().post([weak, layout_id, result]() {
      auto state = weak.lock();
      if (!state) return;  // the world went away meanwhile
      // Lowered before the result is checked, so a failed build also stops counting as pending.
      --state->builds_pending;
      if (!result->mesh) {
        log_engine("navigation", "nav mesh for '" + layout_id + "' not built: " + result->error);
        return;
      }
      if (auto* system = state->world.find_system<NavigationSystem>())
        system->set_nav_mesh(result->mesh);
    });
  });
}

int NavigationSystem::agent_count() const {
  if (!state_->crowd) return 0;
  int n = 0;
  // getAgentCount gives the crowd's capacity, not its population, so the active flags are summed.
  for (int i = 0; i < state_->crowd->getAgentCount(); ++i) n += state_->crowd->getAgent(i)->active;
  return n;
}

bool NavigationSystem::build_pending() const {
  return state_->builds_pending > 0;
}

void NavigationSystem::add_agent(NavMeshAgent& agent) {
  if (agent.registered_) return;
  // Set even if placing fails: the agent stays listed, and the next set_nav_mesh tries it again.
  agent.registered_ = true;
  state_->agents.emplace_back(&agent);
  state_->place(agent);
}

void NavigationSystem::remove_agent(NavMeshAgent& agent) {
  if (!agent.registered_) return;
  agent.registered_ = false;
  state_->unplace(agent);
  auto& list = state_->agents;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &agent) {
      // The last entry fills the gap, so list order is not kept.
      list[i] = list.back();
      list.pop_back();
      break;
    }
}

void NavigationSystem::update_agents(float dt) {
  NavigationState& s = *state_;
  // Written as a negation so that a NaN delta is turned away along with zero and negative ones.
  if (!s.crowd || !(dt > 0)) return;
  // Agents that were destroyed without leaving (should not happen) drop out here.
  std::erase_if(s.agents, [](const Ref<NavMeshAgent>& r) { return !r; });
  for (auto& r : s.agents) {
    NavMeshAgent& a = *r;
    if (a.crowd_index_ < 0) continue;
    s.apply_params(a, false);
    // Moved by code since the agent last wrote it: the agent follows.
    if (a.transform().version() != a.written_version_) a.warp(a.transform().position());
  }
  s.crowd->update(dt, nullptr);
  for (auto& r : s.agents) {
    NavMeshAgent& a = *r;
    const dtCrowdAgent* ag = s.agent(a);
    if (!ag) continue;
    Transform& t = a.transform();
    Vec3 pos = to_vec3(ag->npos);
    t.set_position(pos);
    Vec3 v = to_vec3(ag->vel);
    Vec3 flat{v.x, 0, v.z};
    // Compares squared length, so below 0.01 units per second the heading is kept rather than
    // turned by jitter. Height is left out, so agents stay upright on slopes.
    if (a.update_rotation && flat.sqr_length() > 1e-4f) {
      Quat target = Quat::look_rotation(flat);
      t.set_rotation(rotate_towards(t.rotation(), target, a.angular_speed * dt));
    }
    // Taken after both the position and rotation writes; otherwise the next update would see a
    // foreign move and warp the agent every frame.
    a.written_version_ = t.version();
    if (a.has_path_ && !a.arrived_ && !a.stopped_ &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      float remaining = a.remaining_distance();
      // The 0.05 floor lets an agent with stopping_distance 0 arrive without hitting the target
      // exactly.
      if (remaining <= std::max(a.stopping_distance, 0.05f)) {
        s.crowd->resetMoveTarget(a.crowd_index_);
        dtCrowdAgent* edit = s.crowd->getEditableAgent(a.crowd_index_);
        // Clearing the target alone would let the agent coast while it brakes; zeroing the
        // velocities halts it here.
        for (int k = 0; k < 3; ++k) edit->vel[k] = edit->nvel[k] = edit->dvel[k] = 0;
        a.arrived_ = true;
      }
    }
  }
}

}  // namespace corvane
