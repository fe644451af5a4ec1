/*
 * Registers a component that only holds data; StorePanel::buy() reads the item count and price
 * from the pressed button.
 */
#include "game/progression/purchase_offer.h"

#include "engine/ui/text.h"

namespace corvane::game {

void PurchaseOffer::describe(ComponentDescriber<PurchaseOffer>& d) {
  d.field<&PurchaseOffer::number_of_items>("number_of_items")
      .field<&PurchaseOffer::price>("price")
      .field<&PurchaseOffer::text_label>("text_label");
}

CORVANE_REGISTER_COMPONENT(PurchaseOffer);

}  // namespace corvane::game
