#pragma once
// Removes its object when one of the number-row keys 1 to 7 goes down (a weapon-slot hint that
// goes once the player has found the keys).
#include "engine/runtime/registry.h"

namespace corvane::game {

class RemoveOnDigitKey : public Component {
  CORVANE_COMPONENT_AS(RemoveOnDigitKey, "DestroyText")
 public:
  static void describe(ComponentDescriber<RemoveOnDigitKey>&) {}

 protected:
  void update() override;
};

}  // namespace corvane::game
