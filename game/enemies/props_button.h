#pragma once
// The button side of a props_shower panel. A click binding cannot reach the hidden panel (hidden
// objects get no messages) nor name an object as its argument, so the button carries this and
// binds "choose", which asks the panel's props_shower to show that panel.
#include "engine/runtime/registry.h"

namespace corvane::game {

class PropsShower;

class PropsButton : public Component {
  CORVANE_COMPONENT_AS(PropsButton, "props_button")
 public:
  static void describe(ComponentDescriber<PropsButton>& d);

  // Authored: content fields, in registration order.
  Ref<PropsShower> shower;
  // The panel to show; the shower's own object when unset.
  Ref<GameObject> panel;

  void choose();
};

}  // namespace corvane::game
