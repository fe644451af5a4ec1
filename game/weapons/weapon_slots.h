#pragma once
// The weapon slots on the player: the digit keys 1 to 7 take the weapon of that slot in hand, Q
// (or the left shoulder) the one held before, the right shoulder the next one the player owns.
// Only a weapon the player owns can be taken (weapon 1, or "weapons_unlocked_N" at 1); a locked
// or empty slot's key does nothing. The weapon in hand is put away first (its Deactivation
// callback hides it), then the gun holder switches and the new weapon's model is shown.
#include <cstdint>

#include "engine/runtime/registry.h"
#include "game/core/input_keys.h"

namespace corvane::game {

class GunHolder;
class MissionHud;

class WeaponSlots : public Component {
  CORVANE_COMPONENT_AS(WeaponSlots, "Gun_Activation")
 public:
  static void describe(ComponentDescriber<WeaponSlots>& d);

  // A put-away that never reports back (no clip, no callback) is cut short after this long.
  static constexpr float kPutAwaySeconds = 1.0f;

  // Authored: content fields, in registration order.
  // Slot N's weapon model, the object its Gun_Controller sits on.
  Ref<GameObject> weapon_slot1, weapon_slot2, weapon_slot3, weapon_slot4, weapon_slot5,
      weapon_slot6, weapon_slot7;

  // A weapon of this number can be taken: the holder has its gun and the player owns it.
  bool can_take(int32_t weapon) const;
  // Takes that weapon in hand, as its digit key does.
  void take(int32_t weapon);
  // Takes the next weapon that can be taken after the wanted one, in slot order, wrapping.
  void take_next();

 protected:
  void awake() override;
  void update() override;

 private:
  GameObject* slot(int32_t weapon) const;
  GameObject* shown_slot() const;
  void settle();

  Ref<GunHolder> holder_;
  Ref<MissionHud> hud_;
  // The weapon the slots are bringing into hand (the one in hand once settled); 0 before the
  // first frame.
  int32_t wanted_ = 0;
  int32_t previous_ = 0;    // the weapon wanted before the last take; 0 for none
  float put_away_for_ = 0;  // seconds the weapon in hand has been going away
};

}  // namespace corvane::game
