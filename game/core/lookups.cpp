/*
 * Puts tag lookup and message sending into one call, so callers need no null check of their own;
 * the main-camera sender takes the same path with a fixed tag.
 */
#include "game/core/lookups.h"

#include "game/core/names.h"

namespace corvane::game {

GameObject* main_camera_object(World& world) {
  return world.find_with_tag(tags::MainCamera);
}

bool send_to_tagged(World& world, Name tag, Name message, const Value& arg) {
  GameObject* target = world.find_with_tag(tag);
  if (!target) return false;
  world.send(*target, message, arg);
  return true;
}

bool send_to_main_camera(World& world, Name message, const Value& arg) {
  return send_to_tagged(world, tags::MainCamera, message, arg);
}

}  // namespace corvane::game
