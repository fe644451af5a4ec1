#pragma once
// Blinks the text on its object: hidden for the first half of each second, shown for the second.
// Each activation starts a fresh second.
#include "engine/runtime/registry.h"

namespace corvane::game {

class BlinkingText : public Component {
  CORVANE_COMPONENT_AS(BlinkingText, "BlinkingText")
 public:
  static void describe(ComponentDescriber<BlinkingText>&) {}

 protected:
  void on_enable() override;
  void update() override;

 private:
  void show(bool shown);
  float timer_ = 0;
};

}  // namespace corvane::game
