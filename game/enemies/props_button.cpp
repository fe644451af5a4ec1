/*
 * Forwards a button's choice to its PropsShower, passing along the panel to show.
 */
#include "game/enemies/props_button.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "game/enemies/props_shower.h"

namespace corvane::game {

void PropsButton::describe(ComponentDescriber<PropsButton>& d) {
  d.field<&PropsButton::shower>("shower").field<&PropsButton::panel>("panel");
  d.op<&PropsButton::choose>("choose");
}
CORVANE_REGISTER_COMPONENT(PropsButton);

void PropsButton::choose() {
  PropsShower* s = shower.get();
  if (!s) {
    log("props_button: no props_shower to ask on " + game_object().path());
    return;
  }
  // The fallback is the object that carries the shower, so a button with no panel set opens that
  // shower's own panel.
  s->disable_objs(panel ? panel : Ref<GameObject>(&s->game_object()));
}

}  // namespace corvane::game
