#pragma once
// Item tabs inside a store page: one entry of each list shown at a time, the saved weapon's
// when the tabs are the guns'.
#include <cstdint>
#include <vector>

#include "engine/runtime/registry.h"

namespace corvane::game {

class StoreItemTabs : public Component {
  CORVANE_COMPONENT_AS(StoreItemTabs, "store_item_open")
 public:
  static void describe(ComponentDescriber<StoreItemTabs>& d);

  // Authored: content fields, in registration order.
  std::vector<Ref<GameObject>> items;
  std::vector<Ref<GameObject>> items_upgrade;
  std::vector<Ref<GameObject>> items_button;
  bool is_gun = false;

  void item_clicked(int32_t no);

 protected:
  void on_enable() override;
};

// Nothing to pay with: the panel that says so, and returns to the one it was opened over.
class NotEnoughCoinsPanel : public Component {
  CORVANE_COMPONENT_AS(NotEnoughCoinsPanel, "nec_selection")
 public:
  static void describe(ComponentDescriber<NotEnoughCoinsPanel>& d);

  void set_prev_panel(Ref<GameObject> obj) { prev_panel_ = obj; }
  void ok_pressed();

 private:
  Ref<GameObject> prev_panel_;
};

}  // namespace corvane::game
