#pragma once
// The view camera as the weapons use it: field of view, enabled flag, the main camera and the
// ray through a screen point, in a few calls over the engine's camera.
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/runtime/world.h"

namespace corvane::game {

using ::corvane::Camera;

// The enabled camera on the object tagged "MainCamera", or null.
inline Camera* main_camera(World& world) {
  return Camera::main(world);
}
inline bool camera_enabled(const Camera& camera) {
  return camera.is_active_and_enabled();
}
inline void set_camera_enabled(Camera& camera, bool enabled) {
  camera.set_enabled(enabled);
}
inline float field_of_view(const Camera& camera) {
  return camera.field_of_view;
}
inline void set_field_of_view(Camera& camera, float fov) {
  camera.field_of_view = fov;
}
// The ray from the camera through a screen point (pixels, bottom-left origin).
inline Ray camera_ray(const Camera& camera, Vec2 screen_point) {
  return camera.screen_point_to_ray(screen_point);
}
// The screen size in pixels.
Vec2 screen_size(World& world);

}  // namespace corvane::game
