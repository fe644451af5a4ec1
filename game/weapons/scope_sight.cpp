/*
 * Sizes the sight to the window height on enabling and on every update, and hides the listed HUD
 * pieces for as long as it is enabled.
 */
#include "game/weapons/scope_sight.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/names.h"
#include "game/mission/mission_hud.h"

namespace corvane::game {

void ScopeSight::describe(ComponentDescriber<ScopeSight>& d) {
  d.field<&ScopeSight::hidden_while_shown>("hidden_while_shown");
}

void ScopeSight::on_enable() {
  if (!hud_)
    if (GameObject* gui = world().find_with_tag(tags::ingamegui))
      hud_ = Ref<MissionHud>(gui->get_component<MissionHud>());
  hid_.clear();
  for (const Ref<GameObject>& piece : hidden_while_shown) {
    GameObject* o = piece.get();
    // A piece that is already off is not recorded, so on_disable() won't switch on something that
    // was hidden before the sight appeared.
    if (!o || !o->active_self()) continue;
    o->set_active(false);
    hid_.push_back(piece);
  }
  fit();
}

void ScopeSight::on_disable() {
  for (const Ref<GameObject>& piece : hid_)
    if (GameObject* o = piece.get()) o->set_active(true);
  hid_.clear();
}

void ScopeSight::update() {
  fit();
}

void ScopeSight::fit() {
  auto* rect = game_object().get_component<RectTransform>();
  if (!rect) return;
  const MissionHud* hud = hud_.get();
  const float scale = hud ? hud->ui_scale() : 1.0f;
  // Dividing by the HUD scale turns pixels into HUD units: 1080 pixels at scale 1.5 give a side of
  // 720. A zero or negative scale counts as 1.
  const float side = UiSystem::screen_size_of(world()).y / (scale > 0 ? scale : 1.0f);
  rect->size_delta = Vec2{side, side};
}

CORVANE_REGISTER_COMPONENT(ScopeSight);

}  // namespace corvane::game
