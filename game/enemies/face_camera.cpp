#include "game/enemies/face_camera.h"

#include "engine/render/camera.h"
#include "engine/runtime/game_object.h"

namespace corvane::game {

// After every mover has run this frame, so the bar is square to the view that is drawn.
void FaceCamera::late_update() {
  const Camera* camera = Camera::main(world());
  if (!camera) return;
  transform().set_rotation(facing(camera->transform().rotation()));
}

CORVANE_REGISTER_COMPONENT(FaceCamera);

}  // namespace corvane::game
