/*
 * Picks the camera to use and converts between world space, screen pixels and clip space. The
 * point conversions go through camera space, where z runs forward, and scale by the tangent of
 * half the vertical field of view; the two directions must keep the same formulas to stay
 * inverses. The renderer takes the view and projection matrices from here.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/ui_system.h"

namespace corvane {

void Camera::describe(ComponentDescriber<Camera>& d) {
  d.field<&Camera::field_of_view>("field_of_view")
      .field<&Camera::near_clip_plane>("near_clip_plane")
      .field<&Camera::far_clip_plane>("far_clip_plane")
      .field<&Camera::depth>("depth")
      .field<&Camera::background_top>("background_top")
      .field<&Camera::background_bottom>("background_bottom");
}
CORVANE_REGISTER_COMPONENT(Camera);

Camera* Camera::main(const World& world) {
  static std::vector<GameObject*> tagged;  // main thread only; reused, so no allocation per call
  world.find_all_with_tag("MainCamera"_n, tagged);
  for (GameObject* o : tagged) {
    for (const auto& c : o->components())
      if (auto* cam = component_cast<Camera>(c.get()); cam && !cam->destroyed() && cam->enabled())
        return cam;
  }
  return nullptr;
}

Camera* Camera::rendering(const World& world) {
  static std::vector<Camera*> cameras;
  cameras.clear();
  world.find_objects_of_type<Camera>(cameras);
  Camera* best = nullptr;
  for (Camera* c : cameras)
    if (c->enabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

Vec2 Camera::screen_size() const {
  return UiSystem::screen_size_of(world());
}

float Camera::aspect() const {
  Vec2 s = screen_size();
  // Falls back to 16:9 while the screen has no height.
  return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

Ray Camera::screen_point_to_ray(Vec2 pixel) const {
  return corvane::screen_point_to_ray(transform(), field_of_view, screen_size(), pixel,
                                      near_clip_plane);
}

Vec3 Camera::world_to_screen_point(const Vec3& point) const {
  Vec2 s = screen_size();
  Vec3 local = transform().rotation().inverse() * (point - transform().position());
  float tan_half = std::tan(field_of_view * 0.5f * kDeg2Rad);
  // A point in the camera's own plane has no projection; the screen centre stands in and avoids
  // dividing by almost zero.
  if (std::fabs(local.z) < 1e-6f) return {s.x * 0.5f, s.y * 0.5f, local.z};
  float nx = local.x / (local.z * tan_half * aspect());
  // With a 90 degree field of view, a point 1 up and 2 ahead gives 0.5, which lands at 0.75 of the
  // screen height.
  float ny = local.y / (local.z * tan_half);
  return {(nx + 1) * 0.5f * s.x, (ny + 1) * 0.5f * s.y, local.z};
}

Vec3 Camera::screen_to_world_point(const Vec3& p) const {
  Vec2 s = screen_size();
  float tan_half = std::tan(field_of_view * 0.5f * kDeg2Rad);
  float nx = s.x > 0 ? 2 * p.x / s.x - 1 : 0, ny = s.y > 0 ? 2 * p.y / s.y - 1 : 0;
  Vec3 local{nx * tan_half * aspect() * p.z, ny * tan_half * p.z, p.z};
  return transform().position() + transform().rotation() * local;
}

Mat4 Camera::view_matrix() const {
  // Unit scale is used so a scaled object does not distort the view.
  return Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projection_matrix(float aspect_ratio) const {
  float n = near_clip_plane > 1e-4f ? near_clip_plane : 1e-4f;
  // The far plane must lie beyond the near one: near 0.3 with far 0.1 gives far 300.
  float f = far_clip_plane > n * 1.001f ? far_clip_plane : n * 1000.0f;
  return Mat4::perspective(field_of_view, aspect_ratio, n, f);
}

}  // namespace corvane
