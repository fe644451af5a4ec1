#pragma once
// Hides, every frame, the unlock offers of the weapons the player already owns: entry i of
// `guns` is the offer of weapon i + 2, hidden once "weapons_unlocked_" + (i + 2) holds 1. It never
// shows an offer again.
#include <array>
#include <string>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class OwnedOfferHider : public Component {
  CORVANE_COMPONENT_AS(OwnedOfferHider, "CheckGun")
 public:
  static void describe(ComponentDescriber<OwnedOfferHider>& d);

  static constexpr int kOffers = 5;  // weapons 2 to 6

  // Authored: content fields, in registration order.
  std::vector<Ref<GameObject>> guns;

 protected:
  void awake() override;
  void update() override;

 private:
  std::array<std::string, kOffers> keys_;  // made once: the frame step builds no strings
};

}  // namespace corvane::game
