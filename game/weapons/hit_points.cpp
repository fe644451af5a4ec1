/*
 * Takes damage from an object's pool and removes the object when the pool is spent. apply_damage()
 * calls dead() once hp falls below 1, and dead() can also be called directly as the "Dead"
 * operation; dead_ lets only the first call through.
 */
#include "game/weapons/hit_points.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "game/core/templates.h"

namespace corvane::game {

void HitPoints::describe(ComponentDescriber<HitPoints>& d) {
  d.field<&HitPoints::hit_sounds>("HitSound")
      .field<&HitPoints::effect>("Effect")
      .field<&HitPoints::hp>("HP");
  d.op<&HitPoints::apply_damage>("ApplyDamage").op<&HitPoints::dead>("Dead");
}

void HitPoints::start() {
  if (!parent_) parent_ = Ref<GameObject>(game_object().find_child("parent"));
}

void HitPoints::apply_damage(int32_t damage) {
  if (dead_ || hp <= 0) return;
  if (!hit_sounds.empty()) {
    const auto& clip =
        hit_sounds[static_cast<size_t>(Random::range(0, static_cast<int32_t>(hit_sounds.size())))];
    // Played on the object's own source, which stands at its position.
    if (auto* source = game_object().get_component<AudioSource>(); source && clip)
      source->play_one_shot(clip);
  }
  // hp may go below zero: from 100, hits of 40 leave 60, 20 and -20, and the third one ends it.
  hp -= damage;
  if (hp < 1) dead();
}

void HitPoints::dead() {
  if (dead_) return;
  // Set before the effect is spawned, so a repeated call cannot spawn a second one.
  dead_ = true;
  if (effect) {
    if (GameObject* wreck =
            instantiate_template(world(), effect, transform().position(), transform().rotation())) {
      if (GameObject* under = parent_.get()) wreck->set_parent(under);
    }
  }
  world().destroy(game_object());
}

CORVANE_REGISTER_COMPONENT(HitPoints);

}  // namespace corvane::game
