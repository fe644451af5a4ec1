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

  // Takes in the enemies and their aim points as the camera sees them now. Sight lines are drawn
  // only when an answer needs them, each at most once until the next look: nothing moves while
  // the autopilot thinks, so a line drawn later meets what it would have met now.
  void look(const Camera& camera);
  // The enemies in sight as of the last look, nearest first.
  const std::vector<SeenEnemy>& seen();
  // Whether the enemy is still in sight (as of the last look).
  const SeenEnemy* find(const GameObject& enemy);
  // Whether at least `n` enemies are in sight (only those tagged `tag`, when given).
  bool sees_at_least(size_t n, std::optional<Name> tag = std::nullopt);
  // The live enemy the crosshair is on, or null. Asked several times between two frames, it
  // draws the sight line once: nothing moves while the autopilot thinks.
  GameObject* under_crosshair(const Camera& camera);
  // A new frame: what the crosshair was on is to be looked at again.
  void next_frame() { crosshair_seen_ = false; }
  // The `choice`-th of the enemy's aim points in sight (counting round) as of the last look, or
  // none in sight (or not in that look).
  std::optional<Vec3> aim_point(const GameObject& enemy, int choice);

 private:
  // An enemy of the last look: its aim points (a run of looked_points_) and what is known yet.
  struct Looked {
    GameObject* object = nullptr;
    size_t first_point = 0, point_count = 0;
    bool judged = false;  // whether `seen` below is settled
    bool in_sight = false;
    SeenEnemy seen;
  };
  enum class Sight : uint8_t { Unknown, Clear, Blocked };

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
  // The sight line to the point-th aim point of the last look, drawn once.
  bool point_in_sight(const Looked& enemy, size_t point);
  // Settles whether the enemy is in sight: its first aim point in sight, in order.
  const Looked& judge(Looked& enemy);
  Looked* looked_of(const GameObject& enemy);

  World& world_;
  std::vector<GameObject*> candidates_;
  std::vector<Collider*> colliders_;
  std::vector<Vec3> in_sight_;
  std::optional<RaycastHit> hit_;
  std::vector<std::pair<float, Vec3>> points_;
  // The last look: where from, the enemies, their aim points and the sight lines drawn so far.
  const Camera* look_camera_ = nullptr;
  GameObject* viewer_root_ = nullptr;
  Vec3 eye_;
  Vec2 screen_;
  std::vector<Looked> looked_;
  std::vector<Vec3> looked_points_;
  std::vector<Sight> point_sight_;
  bool seen_built_ = false;
  std::vector<SeenEnemy> seen_;
  bool crosshair_seen_ = false;
  const Camera* crosshair_camera_ = nullptr;
  Ref<GameObject> crosshair_enemy_;
};

}  // namespace corvane::app
