/*
 * Holds the guns and passes actions to the current one. start fills the list if needed, gives the
 * guns their camera and picks the weapon from the game data. SwitchGun turns the listed guns off
 * before it activates the chosen one and points CurrentGun at it. The action methods go through
 * CurrentGun, so a shot or reload does nothing while it is empty.
 */
#include "game/weapons/GunHanddle.h"

#include "engine/runtime/world.h"
#include "game/progression/game_data.h"
#include "game/weapons/FPSController.h"
#include "game/weapons/Gun.h"

namespace corvane::game {

void GunHanddle::describe(ComponentDescriber<GunHanddle>& d) {
  d.field<&GunHanddle::FPScamera>("FPScamera")
      .field<&GunHanddle::Guns>("Guns")
      .field<&GunHanddle::GunIndex>("GunIndex")
      .field<&GunHanddle::CurrentGun>("CurrentGun");
  d.op<&GunHanddle::Shoot>("Shoot")
      .op<&GunHanddle::Zoom>("Zoom")
      .op<&GunHanddle::Reload>("Reload")
      .op<&GunHanddle::ZoomAdjust>("ZoomAdjust")
      .op<&GunHanddle::SwitchGun>("SwitchGun")
      .op<&GunHanddle::HoldBreath>("HoldBreath")
      .op<&GunHanddle::hide_gun>("hide_gun");
}

void GunHanddle::start() {
  // A list that is already filled is kept; the children are searched when it is empty.
  if (Guns.empty()) {
    std::vector<Gun*> found;
    game_object().get_components_in_children<Gun>(found);
    for (Gun* gun : found) Guns.emplace_back(gun);
  }
  Camera* cam = FPScamera.get();
  for (const Ref<Gun>& ref : Guns) {
    Gun* gun = ref.get();
    if (!gun) continue;
    // Done before the switch below, so the guns have their camera and its field of view by the
    // time one is activated.
    if (cam) {
      gun->NormalCamera = FPScamera;
      gun->fovTemp = field_of_view(*cam);
    }
  }
  game_data* data = game_data::Instance();
  // Without game data index 1 is used, which is the second gun, as the list counts from 0.
  GunIndex = data ? data->get_ist_weapon_no() : 1;
  SwitchGun(GunIndex);
}

void GunHanddle::SwitchGun(int32_t index) {
  Camera* cam = FPScamera.get();
  // A disabled camera blocks the switch and leaves the current gun as it is; a missing camera does
  // not.
  if (cam && !camera_enabled(*cam)) return;
  for (const Ref<Gun>& ref : Guns)
    if (Gun* gun = ref.get()) gun->SetActive(false);
  CurrentGun = nullptr;
  // The guns are already off here, so an index outside the list leaves none active and GunIndex
  // unchanged.
  if (Guns.empty() || index < 0 || index >= static_cast<int32_t>(Guns.size())) return;
  GunIndex = index;
  CurrentGun = Guns[static_cast<size_t>(index)];
  if (Gun* gun = CurrentGun.get()) gun->SetActive(true);
}

void GunHanddle::SwitchNextGun() {
  int32_t next = GunIndex + 1;
  // With three guns, index 2 leads to 3, which wraps to 0. An empty list also gives 0, which
  // SwitchGun rejects.
  if (next >= static_cast<int32_t>(Guns.size())) next = 0;
  SwitchGun(next);
}

void GunHanddle::Shoot() {
  if (Gun* gun = CurrentGun.get()) gun->Shoot();
}
void GunHanddle::Zoom() {
  if (Gun* gun = CurrentGun.get()) gun->Zoom();
}
void GunHanddle::Reload() {
  if (Gun* gun = CurrentGun.get()) gun->Reload();
}
void GunHanddle::ZoomAdjust(int32_t delta) {
  if (Gun* gun = CurrentGun.get()) gun->ZoomDelta(delta);
}
void GunHanddle::HoldBreath(int32_t noiseMult) {
  Gun* gun = CurrentGun.get();
  if (!gun) return;
  if (FPSController* look = gun->FPSmotor.get()) look->Holdbreath(static_cast<float>(noiseMult));
}

void GunHanddle::hide_gun() {
  // Zooming is static, so it is cleared even when there is no current gun.
  Gun::Zooming = false;
  if (Gun* gun = CurrentGun.get()) gun->game_object().set_active(false);
}

CORVANE_REGISTER_COMPONENT(GunHanddle);

}  // namespace corvane::game
