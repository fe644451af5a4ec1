#pragma once
// The trigger a weapon's animations and the crosshair follow. With an on-screen fire control
// wired, it is that control's pressed state, so a look drag with the mouse is not taken for
// fire; without one (or with it gone), the pointer's primary button.
#include "engine/runtime/handle.h"

namespace corvane {
class GameObject;
}

namespace corvane::game {

class FireTrigger {
 public:
  // Once a frame, before the reads.
  void poll(const Ref<GameObject>& control);
  bool held() const { return held_; }
  bool pressed() const { return pressed_; }
  bool released() const { return released_; }

 private:
  bool held_ = false, pressed_ = false, released_ = false;
};

}  // namespace corvane::game
