#pragma once
// Environment look settings a level carries (sky, ambient colour, fog, light); nothing reads them
// yet.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/runtime/vector.h"
#include "engine/ui/picture.h"

namespace corvane::game {

class EnvironmentLook : public Component {
  CORVANE_COMPONENT_AS(EnvironmentLook, "env_start_meta")
 public:
  static void describe(ComponentDescriber<EnvironmentLook>& d);

  // Authored: content fields, in registration order.
  std::vector<AssetRef<Picture>> skyboxes;
  Color ambient_color = Color::white();
  std::vector<Ref<GameObject>> public_seq_array;
  int32_t random_after_no = 0;
  int32_t start_effects_type = 0;
  float fog_value = 0;
  Ref<GameObject> dir_light;
};

}  // namespace corvane::game
