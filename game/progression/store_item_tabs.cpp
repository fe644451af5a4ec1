/*
 * Shows one store item at a time across three parallel lists, and closes the panel that reports a
 * lack of coins. Enabling the tabs and pressing one both go through item_clicked(), which hides
 * everything before it shows the entries at one index. The items list decides which indexes are
 * valid.
 */
#include "game/progression/store_item_tabs.h"

#include <string>

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"

namespace corvane::game {

namespace {
// Lets the other lists be shorter than items: with 5 items and 3 upgrades, index 4 shows its item
// and no upgrade.
void show_entry(const std::vector<Ref<GameObject>>& list, size_t k) {
  if (k < list.size()) ui::set_shown(list[k], true);
}
}  // namespace

void StoreItemTabs::describe(ComponentDescriber<StoreItemTabs>& d) {
  d.field<&StoreItemTabs::items>("items")
      .field<&StoreItemTabs::items_upgrade>("items_upgrade")
      .field<&StoreItemTabs::items_button>("items_button")
      .field<&StoreItemTabs::is_gun>("is_gun");
  d.op<&StoreItemTabs::item_clicked>("item_clicked");
}

void StoreItemTabs::on_enable() {
  // Gun tabs open at the saved weapon's index; with none saved, and for other tabs, the first
  // entry opens.
  item_clicked(is_gun ? Prefs::get_int("weapon_sel_1", 0) : 0);
}

void StoreItemTabs::item_clicked(int32_t no) {
  for (const auto* list : {&items, &items_upgrade, &items_button})
    for (const Ref<GameObject>& o : *list) ui::set_shown(o, false);
  // An entry past the lists (a saved weapon beyond the tabs) shows nothing rather than reading
  // out of bounds.
  if (no < 0 || static_cast<size_t>(no) >= items.size()) {
    log("store_item_open: no item " + std::to_string(no));
    return;
  }
  // Negatives are ruled out above; here one would turn into a huge index.
  const auto k = static_cast<size_t>(no);
  show_entry(items, k);
  show_entry(items_button, k);
  show_entry(items_upgrade, k);
}

void NotEnoughCoinsPanel::describe(ComponentDescriber<NotEnoughCoinsPanel>& d) {
  d.op<&NotEnoughCoinsPanel::set_prev_panel>("set_prev_panel")
      .op<&NotEnoughCoinsPanel::ok_pressed>("ok_pressed");
}

void NotEnoughCoinsPanel::ok_pressed() {
  send_to_tagged(world(), tags::custom_banner, "screen_change"_n);
  // The tutorial hears of the press only while it is running.
  if (process_state().menu_tutorial_running)
    send_to_tagged(world(), tags::tut_manager_for_main_menu, "nec_panel_back_pressed"_n);
  send_to_main_camera(world(), "Click"_n);
  game_object().set_active(false);
}

CORVANE_REGISTER_COMPONENT(StoreItemTabs);
CORVANE_REGISTER_COMPONENT(NotEnoughCoinsPanel);

}  // namespace corvane::game
