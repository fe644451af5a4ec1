/*
 * Turns weapon keys into a wanted weapon number, then brings the models and the gun holder round
 * to it over several frames. A take only records the request, restarts the put-away clock and asks
 * the shown model to go away. The switch itself happens in settle(), which runs at the end of
 * every update that has a holder, so it also retries a switch that has not taken effect.
 */
#include "game/weapons/weapon_slots.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/world.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/mission/mission_hud.h"
#include "game/progression/weapon_keys.h"
#include "game/weapons/gun.h"
#include "game/weapons/gun_holder.h"
#include "game/weapons/weapon_animation_controller.h"

namespace corvane::game {

void WeaponSlots::describe(ComponentDescriber<WeaponSlots>& d) {
  using S = WeaponSlots;
  d.field<&S::weapon_slot1>("WeaponSlot01")
      .field<&S::weapon_slot2>("WeaponSlot02")
      .field<&S::weapon_slot3>("WeaponSlot03")
      .field<&S::weapon_slot4>("WeaponSlot04")
      .field<&S::weapon_slot5>("WeaponSlot05")
      .field<&S::weapon_slot6>("WeaponSlot06")
      .field<&S::weapon_slot7>("WeaponSlot07");
}

namespace {
constexpr Ref<GameObject> WeaponSlots::*kSlots[kWeaponSlotCount] = {
    &WeaponSlots::weapon_slot1, &WeaponSlots::weapon_slot2, &WeaponSlots::weapon_slot3,
    &WeaponSlots::weapon_slot4, &WeaponSlots::weapon_slot5, &WeaponSlots::weapon_slot6,
    &WeaponSlots::weapon_slot7};
}  // namespace

void WeaponSlots::awake() {
  holder_ = Ref<GunHolder>(game_object().get_component<GunHolder>());
}

GameObject* WeaponSlots::slot(int32_t weapon) const {
  // Weapon numbers start at 1 and kSlots at 0; wanted_ comes from the holder at first, so a number
  // without a slot must give null here.
  if (weapon < 1 || weapon > kWeaponSlotCount) return nullptr;
  return (this->*kSlots[weapon - 1]).get();
}

GameObject* WeaponSlots::shown_slot() const {
  for (Ref<GameObject> WeaponSlots::*s : kSlots)
    if (GameObject* o = (this->*s).get(); o && o->active_in_hierarchy()) return o;
  return nullptr;
}

bool WeaponSlots::can_take(int32_t weapon) const {
  const GunHolder* holder = holder_.get();
  if (!holder || weapon < 1 || weapon > kWeaponSlotCount) return false;
  // The gun list is indexed by the weapon number itself, so a list of 7 entries reaches only
  // weapon 6.
  if (weapon >= static_cast<int32_t>(holder->guns.size())) return false;
  if (!holder->guns[static_cast<size_t>(weapon)]) return false;
  return weapon == 1 || Prefs::get_int(weapon_keys::unlocked(weapon), 0) == 1;
}

void WeaponSlots::take(int32_t weapon) {
  // Refusing the weapon already wanted keeps a repeated key from restarting the put-away clock or
  // making previous_ the same weapon.
  if (weapon == wanted_ || !can_take(weapon)) return;
  // This is the last weapon wanted, even if it never came into hand: from 1, pressing 2 and
  // quickly 3 leaves 2 here.
  previous_ = wanted_;
  wanted_ = weapon;
  put_away_for_ = 0;
  if (GameObject* shown = shown_slot())
    if (auto* controller = shown->get_component<WeaponAnimationController>())
      controller->put_away();
}

void WeaponSlots::take_next() {
  for (int32_t step = 1; step < kWeaponSlotCount; ++step) {
    // Wraps within 1 to 7: from 6, step 1 gives 6 % 7 + 1 = 7 and step 2 gives 7 % 7 + 1 = 1.
    // Stopping at six steps leaves out the wanted weapon itself.
    const int32_t n = (wanted_ - 1 + step) % kWeaponSlotCount + 1;
    if (can_take(n)) {
      take(n);
      return;
    }
  }
}

void WeaponSlots::update() {
  const GunHolder* holder = holder_.get();
  if (!holder) return;
  if (wanted_ == 0) wanted_ = holder->gun_index();
  if (!hud_)
    if (GameObject* gui = world().find_with_tag(tags::ingamegui))
      hud_ = Ref<MissionHud>(gui->get_component<MissionHud>());
  const MissionHud* hud = hud_.get();
  if (!hud || hud->mode() == HudMode::Playing)
    for (int32_t n = 1; n <= kWeaponSlotCount; ++n)
      if (weapon_slot_key_pressed(n)) take(n);  // in ascending order: the last one wins
  // Taking previous_ stores the current wanted weapon in its place, so pressing the key again
  // swaps back.
  if ((!hud || hud->mode() == HudMode::Playing) && previous_weapon_key_pressed() && previous_ > 0)
    take(previous_);
  if ((!hud || hud->mode() == HudMode::Playing) && next_weapon_key_pressed()) take_next();
  settle();
}

// The weapon in hand goes away first; with none shown the holder switches and the wanted
// weapon's model comes up.
void WeaponSlots::settle() {
  GunHolder* holder = holder_.get();
  GameObject* wanted = slot(wanted_);
  GameObject* shown = shown_slot();
  if (shown && shown == wanted) return;
  if (shown) {
    put_away_for_ += time().delta();
    if (put_away_for_ < kPutAwaySeconds) return;
    if (auto* controller = shown->get_component<WeaponAnimationController>())
      controller->deactivation();
    else
      shown->set_active(false);
  }
  put_away_for_ = 0;
  // Also switches when the number already matches but no gun is held. The model comes up only once
  // the holder reports the wanted number; until then this runs again next frame.
  if (holder->gun_index() != wanted_ || !holder->current_gun()) holder->switch_gun(wanted_);
  if (wanted && holder->gun_index() == wanted_) wanted->set_active(true);
}

CORVANE_REGISTER_COMPONENT(WeaponSlots);

}  // namespace corvane::game
