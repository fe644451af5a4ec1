#pragma once
// A generic timed spawner that keeps a population tagged "Enemy" topped up around its marker.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"

namespace corvane::game {

class TimedSpawner : public Component {
  CORVANE_COMPONENT_AS(TimedSpawner, "Spawner")
 public:
  static void describe(ComponentDescriber<TimedSpawner>& d);

  // Authored: content fields, in registration order.
  Ref<GameObject> parent;
  AssetRef<Template> spawn_template;
  float spawn_interval = 20;
  float max_population = 0;
  int32_t radius = 0;

 protected:
  void start() override;
  void update() override;

 private:
  float time_since_spawn_ = 0;
};

}  // namespace corvane::game
