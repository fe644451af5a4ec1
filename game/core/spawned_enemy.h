#pragma once
// A soldier or vehicle the spawners made, and the id they gave it. Birds carry the soldiers' tag
// but are no soldier: the weapons, a layer below the enemies, tell them apart by this.
#include <cstdint>

namespace corvane::game {

class SpawnedEnemy {
 public:
  virtual int32_t my_id() const = 0;

 protected:
  ~SpawnedEnemy() = default;
};

}  // namespace corvane::game
