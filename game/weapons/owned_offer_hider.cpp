/*
 * Builds the preference keys in awake and polls them in update, so an unlock stored while the
 * offers are showing takes effect at the next update.
 */
#include "game/weapons/owned_offer_hider.h"

#include <algorithm>

#include "engine/runtime/game_object.h"
#include "game/core/prefs.h"
#include "game/progression/weapon_keys.h"

namespace corvane::game {

void OwnedOfferHider::describe(ComponentDescriber<OwnedOfferHider>& d) {
  d.field<&OwnedOfferHider::guns>("guns");
}

void OwnedOfferHider::awake() {
  for (int i = 0; i < kOffers; ++i) keys_[static_cast<size_t>(i)] = weapon_keys::unlocked(i + 2);
}

void OwnedOfferHider::update() {
  // Takes the shorter of the list and the key array, so neither is read past its end.
  const size_t n = std::min(guns.size(), static_cast<size_t>(kOffers));
  for (size_t i = 0; i < n; ++i) {
    GameObject* offer = guns[i].get();
    if (offer && offer->active_self() && Prefs::get_int(keys_[i], 0) == 1) offer->set_active(false);
  }
}

CORVANE_REGISTER_COMPONENT(OwnedOfferHider);

}  // namespace corvane::game
