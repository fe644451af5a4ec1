/*
 * Finds which tagged enemies the camera has a clear line to, and which one the screen centre rests
 * on. A look gathers the enemies and their aim points into flat lists without casting a ray. Later
 * questions settle enemies one at a time through judge and point_in_sight, which store their
 * answers so that repeated questions cost nothing. The crosshair answer is kept apart: next_frame
 * clears it, a new look does not. Both paths cast through first_hit and share its single result
 * slot.
 */
#include "app/autopilot/eyes.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/names.h"
#include "game/enemies/health_bar.h"

namespace corvane::app {

namespace {
// Shots pass through this layer (see-through cover), so eyes do too.
constexpr int kSeeThroughLayer = 8;
constexpr uint32_t kSightMask = ~layer_bit(kSeeThroughLayer);

// Counts the object itself as within, and a null start gives false.
bool is_within(const GameObject* o, const GameObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}
}  // namespace

Eyes::Eyes(World& world) : world_(world) {}

bool Eyes::is_enemy(const GameObject& object) {
  return object.compare_tag(game::tags::enemy_soldier) || object.compare_tag(game::tags::Enemy);
}

// Leaves its result in points_, which the next call overwrites, so look copies the points out
// before moving to another enemy.
void Eyes::aim_points_of(const GameObject& enemy) {
  points_.clear();
  colliders_.clear();
  enemy.get_components_in_children<Collider>(colliders_);
  const Bounds* biggest = nullptr;
  Bounds biggest_bounds;
  for (const Collider* c : colliders_) {
    // Sight rays ignore triggers, so a point taken from one could lie where no ray would stop.
    if (!c->is_active_and_enabled() || c->is_trigger) continue;
    const Bounds b = c->bounds();
    const float volume = b.extents.x * b.extents.y * b.extents.z;
    points_.push_back({volume, b.center});
    if (!biggest || volume > biggest->extents.x * biggest->extents.y * biggest->extents.z) {
      biggest_bounds = b;
      biggest = &biggest_bounds;
    }
  }
  std::sort(points_.begin(), points_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  // Added after the sort so that it stays last whatever its volume. With the centre at height 1
  // and a vertical extent of 0.8, the point lies at 1.6.
  if (biggest) points_.push_back({0, biggest->center + Vec3{0, biggest->extents.y * 0.75f, 0}});
}

// The returned pointer leads into hit_, so it holds only until the next cast.
const RaycastHit* Eyes::first_hit(const GameObject& viewer_root, const Vec3& from, const Vec3& dir,
                                  float max_distance) {
  hit_ = world_.system<PhysicsWorld>().raycast_past(viewer_root, from, dir, max_distance,
                                                    kSightMask, QueryTriggers::Ignore);
  return hit_ ? &*hit_ : nullptr;
}

// What a player reads off the floating bar: how much of it is left.
float Eyes::shown_health(const GameObject& enemy) {
  const auto* bar = enemy.get_component_in_children<game::HealthBar>();
  const GameObject* fg = bar ? bar->fg_object.get() : nullptr;
  if (!fg || !fg->active_in_hierarchy()) return -1;
  return fg->transform().local_scale().x;
}

bool Eyes::in_sight(const GameObject& viewer_root, const Vec3& eye, const GameObject& enemy,
                    const Vec3& point) {
  const Vec3 to = point - eye;
  const float distance = to.length();
  // Dividing by a distance near zero would give no usable direction.
  if (distance < 1e-3f) return false;
  // The ray runs one unit beyond the point, 11 for a point 10 away, so it can still meet a surface
  // lying just behind it. A hit on whichever part of the enemy counts.
  const RaycastHit* hit = first_hit(viewer_root, eye, to / distance, distance + 1.0f);
  return hit && is_within(hit->game_object.get(), enemy);
}

// Keeps plain pointers to the camera, its root and the enemies, so they must outlive the questions
// asked before the next look.
void Eyes::look(const Camera& camera) {
  look_camera_ = &camera;
  viewer_root_ = camera.game_object().root();
  eye_ = camera.transform().position();
  screen_ = UiSystem::screen_size_of(world_);
  looked_.clear();
  looked_points_.clear();
  seen_.clear();
  seen_built_ = false;
  // The aim points are read now (their shapes' boxes sync the physics world as before); the
  // sight lines wait until something asks.
  for (const Name tag : {game::tags::enemy_soldier, game::tags::Enemy}) {
    world_.find_all_with_tag(tag, candidates_);
    for (GameObject* enemy : candidates_) {
      aim_points_of(*enemy);
      Looked l;
      l.object = enemy;
      // Enemies share one point list: if the first has 2 points and the second 3, their runs start
      // at 0 and 2.
      l.first_point = looked_points_.size();
      l.point_count = points_.size();
      for (const auto& [volume, aim] : points_) {
        (void)volume;
        looked_points_.push_back(aim);
      }
      looked_.push_back(l);
    }
  }
  // Sized only once the points are gathered, because the two lists are read with the same index.
  point_sight_.assign(looked_points_.size(), Sight::Unknown);
}

bool Eyes::point_in_sight(const Looked& enemy, size_t point) {
  Sight& sight = point_sight_[enemy.first_point + point];
  if (sight == Sight::Unknown)
    sight = in_sight(*viewer_root_, eye_, *enemy.object, looked_points_[enemy.first_point + point])
                ? Sight::Clear
                : Sight::Blocked;
  return sight == Sight::Clear;
}

const Eyes::Looked& Eyes::judge(Looked& enemy) {
  if (enemy.judged) return enemy;
  enemy.judged = true;
  // Stops at the first clear point, so later ones may stay undrawn. An enemy outside the view can
  // still be in sight; on_screen tells the two apart, and p.z > 0 rules out points behind the
  // camera.
  for (size_t i = 0; i < enemy.point_count; ++i) {
    if (!point_in_sight(enemy, i)) continue;
    const Vec3 aim = looked_points_[enemy.first_point + i];
    const Vec3 p = look_camera_->world_to_screen_point(aim);
    const bool on_screen = p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < screen_.x && p.y < screen_.y;
    enemy.in_sight = true;
    enemy.seen = {Ref<GameObject>(enemy.object), aim, (aim - eye_).length(), on_screen,
                  shown_health(*enemy.object)};
    break;
  }
  return enemy;
}

Eyes::Looked* Eyes::looked_of(const GameObject& enemy) {
  for (Looked& l : looked_)
    if (l.object == &enemy) return &l;
  return nullptr;
}

const std::vector<SeenEnemy>& Eyes::seen() {
  if (seen_built_) return seen_;
  seen_built_ = true;
  for (Looked& l : looked_)
    if (judge(l).in_sight) seen_.push_back(l.seen);
  std::sort(seen_.begin(), seen_.end(),
            [](const SeenEnemy& a, const SeenEnemy& b) { return a.distance < b.distance; });
  return seen_;
}

// The pointer leads into looked_, which the next look clears.
const SeenEnemy* Eyes::find(const GameObject& enemy) {
  Looked* l = looked_of(enemy);
  return l && judge(*l).in_sight ? &l->seen : nullptr;
}

// Stops as soon as n are found, leaving the rest unjudged; n of 0 is true without a single ray.
bool Eyes::sees_at_least(size_t n, std::optional<Name> tag) {
  size_t count = 0;
  for (Looked& l : looked_) {
    if (count >= n) break;
    if (tag && !l.object->compare_tag(*tag)) continue;
    if (judge(l).in_sight) ++count;
  }
  return count >= n;
}

std::optional<Vec3> Eyes::aim_point(const GameObject& enemy, int choice) {
  in_sight_.clear();
  if (const Looked* l = looked_of(enemy))
    for (size_t i = 0; i < l->point_count; ++i)
      if (point_in_sight(*l, i)) in_sight_.push_back(looked_points_[l->first_point + i]);
  if (in_sight_.empty()) return std::nullopt;
  const int n = static_cast<int>(in_sight_.size());
  // The double remainder keeps negative choices in range: with 3 points, 5 gives 2 and -1 also
  // gives 2.
  return in_sight_[static_cast<size_t>(((choice % n) + n) % n)];
}

GameObject* Eyes::under_crosshair(const Camera& camera) {
  if (crosshair_seen_ && crosshair_camera_ == &camera) return crosshair_enemy_.get();
  // Marked before the cast, so a miss is remembered too and null comes back without another ray.
  crosshair_seen_ = true;
  crosshair_camera_ = &camera;
  crosshair_enemy_.reset();
  const Vec2 screen = UiSystem::screen_size_of(world_);
  const Ray ray = camera.screen_point_to_ray(screen * 0.5f);
  const RaycastHit* hit =
      first_hit(*camera.game_object().root(), ray.origin, ray.direction, camera.far_clip_plane);
  if (!hit) return nullptr;
  // The enemy is the tagged object on the way up from what was hit.
  for (GameObject* o = hit->game_object.get(); o; o = o->parent())
    if (is_enemy(*o)) {
      crosshair_enemy_ = Ref<GameObject>(o);
      return o;
    }
  return nullptr;
}

}  // namespace corvane::app
