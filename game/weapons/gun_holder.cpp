#include "game/weapons/gun_holder.h"

#include "engine/runtime/world.h"
#include "game/progression/weapon_loadout.h"
#include "game/weapons/first_person_controller.h"
#include "game/weapons/gun.h"

namespace corvane::game {

void GunHolder::describe(ComponentDescriber<GunHolder>& d) {
  d.field<&GunHolder::FPScamera>("FPScamera")
      .field<&GunHolder::Guns>("Guns")
      .field<&GunHolder::GunIndex>("GunIndex")
      .field<&GunHolder::CurrentGun>("CurrentGun");
  d.op<&GunHolder::Shoot>("Shoot")
      .op<&GunHolder::Zoom>("Zoom")
      .op<&GunHolder::Reload>("Reload")
      .op<&GunHolder::ZoomAdjust>("ZoomAdjust")
      .op<&GunHolder::SwitchGun>("SwitchGun")
      .op<&GunHolder::HoldBreath>("HoldBreath")
      .op<&GunHolder::hide_gun>("hide_gun");
}

void GunHolder::start() {
  if (Guns.empty()) {
    std::vector<Gun*> found;
    game_object().get_components_in_children<Gun>(found);
    for (Gun* gun : found) Guns.emplace_back(gun);
  }
  Camera* cam = FPScamera.get();
  for (const Ref<Gun>& ref : Guns) {
    Gun* gun = ref.get();
    if (!gun) continue;
    if (cam) {
      gun->NormalCamera = FPScamera;
      gun->fovTemp = field_of_view(*cam);
    }
  }
  WeaponLoadout* data = WeaponLoadout::Instance();
  GunIndex = data ? data->get_ist_weapon_no() : 1;
  SwitchGun(GunIndex);
}

void GunHolder::SwitchGun(int32_t index) {
  Camera* cam = FPScamera.get();
  if (cam && !camera_enabled(*cam)) return;
  for (const Ref<Gun>& ref : Guns)
    if (Gun* gun = ref.get()) gun->SetActive(false);
  CurrentGun = nullptr;
  if (Guns.empty() || index < 0 || index >= static_cast<int32_t>(Guns.size())) return;
  GunIndex = index;
  CurrentGun = Guns[static_cast<size_t>(index)];
  if (Gun* gun = CurrentGun.get()) gun->SetActive(true);
}

void GunHolder::SwitchNextGun() {
  int32_t next = GunIndex + 1;
  if (next >= static_cast<int32_t>(Guns.size())) next = 0;
  SwitchGun(next);
}

void GunHolder::Shoot() {
  if (Gun* gun = CurrentGun.get()) gun->Shoot();
}
void GunHolder::Zoom() {
  if (Gun* gun = CurrentGun.get()) gun->Zoom();
}
void GunHolder::Reload() {
  if (Gun* gun = CurrentGun.get()) gun->Reload();
}
void GunHolder::ZoomAdjust(int32_t delta) {
  if (Gun* gun = CurrentGun.get()) gun->ZoomDelta(delta);
}
void GunHolder::HoldBreath(int32_t noiseMult) {
  Gun* gun = CurrentGun.get();
  if (!gun) return;
  if (FirstPersonController* look = gun->FPSmotor.get()) look->Holdbreath(static_cast<float>(noiseMult));
}

void GunHolder::hide_gun() {
  Gun::Zooming = false;
  if (Gun* gun = CurrentGun.get()) gun->game_object().set_active(false);
}

CORVANE_REGISTER_COMPONENT(GunHolder);

}  // namespace corvane::game
