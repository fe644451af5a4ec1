#pragma once
// Keeps a flat display (a soldier's floating health bar) square to the main camera, its front
// (local -Z) toward the viewer, whichever way its owner turns or runs.
#include "engine/runtime/quaternion.h"
#include "engine/runtime/registry.h"

namespace corvane::game {

class FaceCamera : public Component {
  CORVANE_COMPONENT_AS(FaceCamera, "face_camera")
 public:
  static void describe(ComponentDescriber<FaceCamera>& d) { (void)d; }

  // The rotation that shows a display's front to a camera at that rotation.
  static Quat facing(const Quat& camera_rotation) { return camera_rotation; }

 protected:
  void late_update() override;
};

}  // namespace corvane::game
