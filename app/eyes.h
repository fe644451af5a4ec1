#pragma once
// What the autopilot sees from the main camera: live enemies (tagged "enemy_soldier" or "Enemy")
// in its line of sight, and what sits under the crosshair at the screen centre. It reads the
// scene only as far as a player's eyes could: positions, shapes and sight lines.
#include <optional>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/runtime/handle.h"
#include "engine/runtime/world.h"

namespace corvane {
class Camera;
class Collider;
}  // namespace corvane

namespace corvane::app {

struct SeenEnemy {
  Ref<GameObject> object;
  Vec3 aim_point;  // the best part of it in sight
  float distance = 0;
  bool on_screen = false;
  float shown_health = -1;  // the fill of its floating health bar, or -1 when it has none
};

class Eyes {
 public:
  explicit Eyes(World& world);

  // Refreshes the list of enemies in sight of the camera, nearest first.
  void look(const Camera& camera);
  const std::vector<SeenEnemy>& seen() const { return seen_; }
  // Whether the enemy is still in sight (as of the last look).
  const SeenEnemy* find(const GameObject& enemy) const;
  // The live enemy the crosshair is on, or null. Asked several times between two frames, it
  // draws the sight line once: nothing moves while the autopilot thinks.
  GameObject* under_crosshair(const Camera& camera);
  // A new frame: what the crosshair was on is to be looked at again.
  void next_frame() { crosshair_seen_ = false; }
  // The `choice`-th of the enemy's aim points in sight (counting round), or none in sight.
  std::optional<Vec3> aim_point(const Camera& camera, const GameObject& enemy, int choice);

 private:
  // Points worth aiming at, best first: the middle of each shape, biggest first, then the top of
  // the biggest (what shows over cover).
  void aim_points_of(const GameObject& enemy);
  // The first thing a sight line meets, skipping the player's own body.
  const RaycastHit* first_hit(const GameObject& viewer_root, const Vec3& from, const Vec3& dir,
                              float max_distance);
  static bool is_enemy(const GameObject& object);
  static float shown_health(const GameObject& enemy);
  bool in_sight(const GameObject& viewer_root, const Vec3& eye, const GameObject& enemy,
                const Vec3& point);

  World& world_;
  std::vector<GameObject*> candidates_;
  std::vector<Collider*> colliders_;
  std::vector<Vec3> in_sight_;
  std::optional<RaycastHit> hit_;
  std::vector<std::pair<float, Vec3>> points_;
  std::vector<SeenEnemy> seen_;
  bool crosshair_seen_ = false;
  const Camera* crosshair_camera_ = nullptr;
  Ref<GameObject> crosshair_enemy_;
};

}  // namespace corvane::app
