#pragma once
// On menu screens: releases the cursor lock every frame, so a pointer locked by play is free.
#include "engine/runtime/registry.h"
#include "engine/ui/image.h"

namespace corvane::game {

class CursorRelease : public Component {
  CORVANE_COMPONENT_AS(CursorRelease, "MenuGUI")
 public:
  static void describe(ComponentDescriber<CursorRelease>& d);

  // Authored: content fields, in registration order.
  Ref<Image> logo;

 protected:
  void update() override;
};

}  // namespace corvane::game
