#pragma once
// Skin switcher on a soldier's mesh: wears a random one of `textures` from its first frame
// (unless not_random), and tells the soldier's health which one, so a ragdoll can match.
// "change_tex" picks one by number.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/ui/picture.h"

namespace corvane::game {

class SkinSwitcher : public Component {
  CORVANE_COMPONENT_AS(SkinSwitcher, "change_textures")
 public:
  static void describe(ComponentDescriber<SkinSwitcher>& d);

  // Authored: content fields, in registration order.
  bool not_random = false;
  std::vector<AssetRef<Picture>> textures;

  void change_tex(int32_t no);

 protected:
  void start() override;

 private:
  void wear(size_t index);
};

}  // namespace corvane::game
