/*
 * Switches between panels that share one screen place, with button markers showing the choice. A
 * request without a panel is logged and changes nothing, so the panel already visible stays.
 */
#include "game/enemies/props_shower.h"

#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/ui/image.h"

namespace corvane::game {

void PropsShower::describe(ComponentDescriber<PropsShower>& d) {
  d.field<&PropsShower::objs>("objs")
      .field<&PropsShower::my_obj>("my_obj")
      .field<&PropsShower::parent>("parent");
  d.op<&PropsShower::disable_objs>("disable_objs");
}
CORVANE_REGISTER_COMPONENT(PropsShower);

void PropsShower::start() {
  game_object().set_active(false);
}

void PropsShower::disable_objs(Ref<GameObject> panel) {
  GameObject* chosen = panel.get();
  if (!chosen) {
    log("props_shower: no panel to show on " + game_object().path());
    return;
  }
  my_obj = panel;
  for (const Ref<GameObject>& listed : objs) {
    GameObject* o = listed.get();
    if (!o) continue;
    o->set_active(false);
    log(o->name());
    if (const auto* shower = o->get_component<PropsShower>())
      if (Image* marker = shower->parent.get()) marker->color = kIdle;
  }
  // Must follow the loop: the chosen panel may itself be listed, and the loop would then have
  // hidden it and set its marker to kIdle.
  chosen->set_active(true);
  if (Image* marker = parent.get()) marker->color = kChosen;
}

}  // namespace corvane::game
