/*
 * Drops a copy of the template above the marker at each interval while the world holds fewer
 * objects tagged Enemy than the limit. That count takes in enemies from any source, not just its
 * own.
 */
#include "game/enemies/timed_spawner.h"

#include "engine/render/primitive_renderer.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"
#include "game/core/templates.h"

namespace corvane::game {

void TimedSpawner::describe(ComponentDescriber<TimedSpawner>& d) {
  d.field<&TimedSpawner::parent>("parent")
      .field<&TimedSpawner::spawn_template>("ObjectSpawn")
      .field<&TimedSpawner::spawn_interval>("TimeSpawn")
      .field<&TimedSpawner::max_population>("ObjectCount")
      .field<&TimedSpawner::radius>("Radiun");
}

void TimedSpawner::start() {
  // The marker is only seen in the editor.
  std::vector<PrimitiveRenderer*> parts;
  game_object().get_components(parts);
  for (PrimitiveRenderer* part : parts) part->set_enabled(false);
}

void TimedSpawner::update() {
  if (!spawn_template) return;
  if (static_cast<float>(world().count_with_tag(tags::Enemy)) >= max_population) return;
  const double now = time().time();
  // The last spawn time starts at 0, so with an interval of 20 the first copy comes no earlier
  // than time 20.
  if (now < static_cast<double>(time_since_spawn_) + spawn_interval) return;
  // Whole-number offsets on both axes fill a square around the marker, not a circle.
  const float a = static_cast<float>(Random::range(-radius, radius));
  const float b = static_cast<float>(Random::range(-radius, radius));
  const Vec3 at = transform().position() + Vec3{a, 20, b};
  if (GameObject* made = instantiate_template(world(), spawn_template, at, Quat::identity())) {
    if (GameObject* p = parent.get()) made->set_parent(p);
    const float s = static_cast<float>(Random::range(5, 20));
    made->transform().set_local_scale({s, s, s});
  }
  // The interval restarts even when no copy was made, so a failed attempt is not repeated every
  // frame.
  time_since_spawn_ = static_cast<float>(now);
}

CORVANE_REGISTER_COMPONENT(TimedSpawner);

}  // namespace corvane::game
