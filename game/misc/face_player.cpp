/*
 * Finds the player once, in start, then turns toward it on each update; with no player it does
 * nothing.
 */
#include "game/misc/face_player.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"

namespace corvane::game {

CORVANE_REGISTER_COMPONENT(FacePlayer);

void FacePlayer::start() {
  player_ = Ref<GameObject>(world().find_with_tag(tags::Player));
}

void FacePlayer::update() {
  GameObject* player = player_.get();
  if (!player) return;
  Vec3 to = player->transform().position() - transform().position();
  // A zero offset has no direction to look along, so the rotation is kept.
  if (to.length() <= 0) return;
  Quat facing = Quat::look_rotation(to);
  // The fraction applies to the angle still left: 90 degrees becomes 81, then 72.9.
  transform().set_rotation(slerp(transform().rotation(), facing, kTurnFactor));
}

}  // namespace corvane::game
