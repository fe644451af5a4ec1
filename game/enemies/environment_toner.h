#pragma once
// Tones a level when it starts: its meshes stop casting and receiving shadows and lose their
// mesh colliders, and every other mesh collider in the scene goes too. Level geometry is hit
// through its simple colliders; triangle meshes only cost time in every query.
#include "engine/runtime/registry.h"

namespace corvane::game {

class EnvironmentToner : public Component {
  CORVANE_COMPONENT_AS(EnvironmentToner, "env_component_toner")
 protected:
  void start() override;
};

}  // namespace corvane::game
