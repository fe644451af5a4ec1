/*
 * Works out each frame whether one living soldier is left, projects a point on his chest to the
 * screen and adds up the time he is out of view. Once that reaches the delay, edge_point() gives a
 * pixel and the marker is moved there in canvas units. Seeing him, or no longer having a single
 * soldier, clears the time and hides the marker.
 */
#include "game/enemies/last_soldier_marker.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/time.h"
#include "engine/runtime/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/names.h"
#include "game/enemies/clip_soldier.h"
#include "game/enemies/soldier_health.h"

namespace corvane::game {

namespace {
// Where the marker points at a soldier's body rather than his feet.
constexpr float kChestHeight = 1.2f;

// SoldierHealth is asked first and settles it when present; ClipSoldier counts only without it. An
// inactive soldier is not living.
bool alive(const GameObject& o) {
  if (o.destroyed() || !o.active_in_hierarchy()) return false;
  if (const auto* h = o.get_component<SoldierHealth>()) return !h->is_dead();
  if (const auto* c = o.get_component<ClipSoldier>()) return !c->is_dead();
  return false;  // birds share the tag but are no soldiers
}
}  // namespace

bool on_screen(const Vec3& projected, Vec2 screen) {
  // The depth test matters: a point behind the camera can still project to x and y inside the
  // screen.
  return projected.z > 0 && projected.x >= 0 && projected.x <= screen.x && projected.y >= 0 &&
         projected.y <= screen.y;
}

Vec2 edge_point(const Vec3& projected, Vec2 screen, float inset) {
  const Vec2 half{screen.x * 0.5f, screen.y * 0.5f};
  // Held at 0 for an inset over half the screen, since std::clamp needs its low bound no higher
  // than its high one.
  const Vec2 room{std::max(half.x - inset, 0.0f), std::max(half.y - inset, 0.0f)};
  if (on_screen(projected, screen))
    return {std::clamp(projected.x, half.x - room.x, half.x + room.x),
            std::clamp(projected.y, half.y - room.y, half.y + room.y)};
  Vec2 d{projected.x - half.x, projected.y - half.y};
  // Behind the camera the projection mirrors: the point lies on the opposite side.
  if (projected.z <= 0) d = {-d.x, -d.y};
  // Straight behind the camera there is no direction to follow, so the marker goes toward y = 0.
  if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) d = {0, -1};
  const float sx = std::fabs(d.x) > 1e-6f ? room.x / std::fabs(d.x) : 1e30f;
  const float sy = std::fabs(d.y) > 1e-6f ? room.y / std::fabs(d.y) : 1e30f;
  // The nearer edge decides. On 1920 by 1080 with inset 36, a point in front at (2880, 540) has d
  // = (1920, 0) and s = 924 / 1920, giving (1884, 540).
  const float s = std::min(sx, sy);
  return {half.x + d.x * s, half.y + d.y * s};
}

void LastSoldierMarker::describe(ComponentDescriber<LastSoldierMarker>& d) {
  d.field<&LastSoldierMarker::marker>("marker")
      .field<&LastSoldierMarker::delay>("delay")
      .field<&LastSoldierMarker::margin>("margin");
}

void LastSoldierMarker::start() {
  if (!marker) log("last_soldier_marker: no marker object on " + game_object().path());
  show(false);
}

GameObject* LastSoldierMarker::last_soldier() {
  world().find_all_with_tag(tags::enemy_soldier, soldiers_);
  GameObject* found = nullptr;
  for (GameObject* s : soldiers_) {
    if (!alive(*s)) continue;
    if (found) return nullptr;
    found = s;
  }
  return found;
}

void LastSoldierMarker::show(bool on) {
  shown_ = on;
  if (GameObject* m = marker.get(); m && m->active_self() != on) m->set_active(on);
}

void LastSoldierMarker::update() {
  GameObject* m = marker.get();
  const Camera* camera = Camera::main(world());
  GameObject* soldier = m && camera ? last_soldier() : nullptr;
  if (!soldier) {
    last_.reset();
    unseen_for_ = 0;
    show(false);
    return;
  }
  if (last_.get() != soldier) {
    last_ = Ref<GameObject>(soldier);
    unseen_for_ = 0;
  }
  const Vec2 screen = camera->screen_size();
  const Vec3 at = soldier->transform().position() + Vec3{0, kChestHeight, 0};
  const Vec3 projected = camera->world_to_screen_point(at);
  if (on_screen(projected, screen)) {
    unseen_for_ = 0;
    show(false);
    return;
  }
  unseen_for_ += world().time().delta();
  if (unseen_for_ < delay) return;
  const Canvas* canvas = m->get_component_in_parent<Canvas>();
  const float scale = canvas ? canvas->scale_factor() : 1.0f;
  // The margin is in canvas units and the projection in pixels: at scale 2 a margin of 36 is 72
  // pixels, and the result is halved again below.
  const Vec2 pixel = edge_point(projected, screen, margin * scale);
  if (RectTransform* r = m->get_component<RectTransform>()) {
    r->anchor_min = {0, 0};
    r->anchor_max = {0, 0};
    r->anchored_position = {pixel.x / scale, pixel.y / scale};
  }
  show(true);
}

CORVANE_REGISTER_COMPONENT(LastSoldierMarker);

}  // namespace corvane::game
