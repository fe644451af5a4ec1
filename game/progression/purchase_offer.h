#pragma once
// The offer an item button sells: how many items, for how many coins.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane {
class Text;
}

namespace corvane::game {

class PurchaseOffer : public Component {
  CORVANE_COMPONENT_AS(PurchaseOffer, "purchase_meta")
 public:
  static void describe(ComponentDescriber<PurchaseOffer>& d);

  // Authored: content fields, in registration order.
  int32_t number_of_items = 1;
  int32_t price = 0;
  Ref<Text> text_label;
};

}  // namespace corvane::game
