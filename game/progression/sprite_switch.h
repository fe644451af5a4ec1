#pragma once
// A two-state icon: shows image_2 when a stored text key reads "yes", else image_1. Nothing in
// the game writes those keys, so it shows image_1 unless they are set by other means.
#include "engine/runtime/asset.h"
#include "engine/runtime/registry.h"
#include "engine/ui/picture.h"

namespace corvane::game {

class SpriteSwitch : public Component {
  CORVANE_COMPONENT_AS(SpriteSwitch, "sprite_switch")
 public:
  static void describe(ComponentDescriber<SpriteSwitch>& d);

  // Authored: content fields, in registration order.
  AssetRef<Picture> image_1;
  AssetRef<Picture> image_2;

  // By the key "Music" and the key "Sound".
  void sprite_swap();
  void sprite_swap2();

 protected:
  void start() override;

 private:
  void show_by(std::string_view key);
};

}  // namespace corvane::game
