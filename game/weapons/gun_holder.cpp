/*
 * Switches one gun on at a time and passes the player's controls to it. start() fills the gun
 * list, hands the view camera to each gun and picks the saved weapon; later changes go through
 * switch_gun(), which sets current_gun_. The forwarding methods read that reference and do nothing
 * while it is empty.
 */
#include "game/weapons/gun_holder.h"

#include "engine/runtime/world.h"
#include "game/progression/weapon_loadout.h"
#include "game/weapons/first_person_controller.h"
#include "game/weapons/gun.h"

namespace corvane::game {

void GunHolder::describe(ComponentDescriber<GunHolder>& d) {
  d.field<&GunHolder::view_camera>("FPScamera").field<&GunHolder::guns>("Guns");
  d.op<&GunHolder::shoot>("Shoot")
      .op<&GunHolder::zoom>("Zoom")
      .op<&GunHolder::reload>("Reload")
      .op<&GunHolder::zoom_adjust>("ZoomAdjust")
      .op<&GunHolder::switch_gun>("SwitchGun")
      .op<&GunHolder::hold_breath>("HoldBreath")
      .op<&GunHolder::hide_gun>("hide_gun");
}

void GunHolder::start() {
  // An authored list wins; the children are searched only when it is empty, and the order they are
  // found in then sets the weapon numbers.
  if (guns.empty()) {
    std::vector<Gun*> found;
    game_object().get_components_in_children<Gun>(found);
    for (Gun* gun : found) guns.emplace_back(gun);
  }
  for (const Ref<Gun>& ref : guns) {
    if (Gun* gun = ref.get()) gun->set_view_camera(view_camera);
  }
  WeaponLoadout* data = WeaponLoadout::instance();
  gun_index_ = data ? data->weapon_no() : 1;
  // A corrupt save may name a weapon the holder lacks; the mission would start unarmed.
  const auto holds = [this](int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(guns.size()) && guns[static_cast<size_t>(i)];
  };
  if (!holds(gun_index_)) {
    // Weapon 1 is preferred, else the first filled slot: with slots 0 and 1 empty and a gun in 2,
    // a saved 7 ends at 2. With no gun at all, first stops at guns.size(), which switch_gun()
    // turns down, so the player holds nothing.
    int32_t first = holds(1) ? 1 : 0;
    while (first < static_cast<int32_t>(guns.size()) && !holds(first)) ++first;
    log("weapon_sel_1 " + std::to_string(gun_index_) + " is no weapon of the player's; weapon " +
        std::to_string(first) + " is taken");
    gun_index_ = first;
  }
  switch_gun(gun_index_);
}

void GunHolder::switch_gun(int32_t index) {
  Camera* cam = view_camera.get();
  // A disabled view camera blocks the switch before anything is changed, so the gun in hand stays;
  // an unset camera does not block it.
  if (cam && !cam->is_active_and_enabled()) return;
  for (const Ref<Gun>& ref : guns)
    if (Gun* gun = ref.get()) gun->set_gun_active(false);
  current_gun_ = nullptr;
  if (guns.empty() || index < 0 || index >= static_cast<int32_t>(guns.size())) return;
  gun_index_ = index;
  current_gun_ = guns[static_cast<size_t>(index)];
  if (Gun* gun = current_gun_.get()) gun->set_gun_active(true);
}

void GunHolder::switch_next_gun() {
  int32_t next = gun_index_ + 1;
  if (next >= static_cast<int32_t>(guns.size())) next = 0;
  switch_gun(next);
}

void GunHolder::shoot() {
  if (Gun* gun = current_gun_.get()) gun->shoot();
}
void GunHolder::zoom() {
  if (Gun* gun = current_gun_.get()) gun->zoom();
}
void GunHolder::reload() {
  if (Gun* gun = current_gun_.get()) gun->reload();
}
void GunHolder::zoom_adjust(int32_t delta) {
  if (Gun* gun = current_gun_.get()) gun->zoom_step(delta);
}
void GunHolder::hold_breath(int32_t noise_mult) {
  Gun* gun = current_gun_.get();
  if (!gun) return;
  if (FirstPersonController* look = gun->view_controller())
    look->hold_breath(static_cast<float>(noise_mult));
}

void GunHolder::hide_gun() {
  // Zooming ends even when no gun is in hand.
  mission_state().zooming = false;
  if (Gun* gun = current_gun_.get()) gun->game_object().set_active(false);
}

Gun* GunHolder::current_gun() const {
  return current_gun_.get();
}

CORVANE_REGISTER_COMPONENT(GunHolder);

}  // namespace corvane::game
