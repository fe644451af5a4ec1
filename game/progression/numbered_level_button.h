#pragma once
// A level button that opens a level scene by its number, with its own unlock key
// ("UnlockLevel"): open levels load, the next one can be unlocked by a video, later ones answer
// with a tip.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane {
class Text;
}

namespace corvane::game {

class NumberedLevelButton : public Component {
  CORVANE_COMPONENT_AS(NumberedLevelButton, "LevelSelectBtn")
 public:
  static void describe(ComponentDescriber<NumberedLevelButton>& d);

  // Authored: content fields, in registration order.
  // The level number, which is also the name of the scene it opens.
  int32_t level_name = 1;
  // Lock overlay and number label; the children "Lock" and "Num" when unset.
  Ref<GameObject> lock_image;
  Ref<Text> button_number;

  void load_select_scene();

 protected:
  void start() override;
  void fixed_update() override;

 private:
  static int32_t unlocked();
};

}  // namespace corvane::game
