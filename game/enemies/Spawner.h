#pragma once
// A generic timed spawner that keeps a population tagged "Enemy" topped up around its marker.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "engine/scenes/template.h"

namespace corvane::game {

class Spawner : public Component {
  CORVANE_COMPONENT(Spawner)
 public:
  static void describe(ComponentDescriber<Spawner>& d);

  Ref<GameObject> parent;
  AssetRef<Template> ObjectSpawn;
  float timeSpawnTemp = 0;
  float TimeSpawn = 20;
  float ObjectCount = 0;
  int32_t Radiun = 0;

 protected:
  void start() override;
  void update() override;
};

}  // namespace corvane::game
