#pragma once
// A perspective camera. The renderer draws the view of the enabled camera with the highest
// depth (ties: the first); Camera::main is the first enabled camera tagged "MainCamera", as in
// mainstream engines. Screen points are pixels with the origin at the bottom left, on the
// screen size the UI uses (UiSystem::screen_size_of).
#include "engine/physics/physics_types.h"
#include "engine/runtime/matrix.h"
#include "engine/runtime/registry.h"

namespace corvane {

class Camera : public Component {
  CORVANE_COMPONENT(Camera)
 public:
  static void describe(ComponentDescriber<Camera>& d);

  float field_of_view = 60;  // vertical, degrees
  float near_clip_plane = 0.3f;
  float far_clip_plane = 1000;
  float depth = 0;
  Color background_top{0.33f, 0.52f, 0.80f, 1};
  Color background_bottom{0.80f, 0.85f, 0.90f, 1};

  static Camera* main(const World& world);
  // The camera the renderer draws with (see above), or null.
  static Camera* rendering(const World& world);

  Vec2 screen_size() const;
  float aspect() const;
  Ray screen_point_to_ray(Vec2 pixel) const;
  // x, y in pixels; z is the distance in front of the camera (negative behind it).
  Vec3 world_to_screen_point(const Vec3& point) const;
  // The inverse: a pixel and a distance in front of the camera.
  Vec3 screen_to_world_point(const Vec3& pixel_and_depth) const;

  Mat4 view_matrix() const;
  Mat4 projection_matrix(float aspect_ratio) const;
};

}  // namespace corvane
