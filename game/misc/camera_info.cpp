/*
 * Registers the marker so that scene content can carry it.
 */
#include "game/misc/camera_info.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(CameraInfo);

}  // namespace corvane::game
