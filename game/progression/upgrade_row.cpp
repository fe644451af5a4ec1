/*
 * Shows one stored stat level as a bar, blips and a price label, and raises it one step for coins
 * or for a watched video. The level lives in the preferences store under the key built in awake;
 * refresh reads it back and caches the following level in next_invent_no_, which each purchase or
 * grant here then writes. The buy path takes its price from the label that refresh wrote, so a
 * refresh has to come before a press. After a change the row redraws itself and then has the count
 * displays refreshed.
 */
#include "game/progression/upgrade_row.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/store/store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/coin_purchase.h"
#include "game/progression/count_display.h"
#include "game/progression/weapon_keys.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

void UpgradeRow::describe(ComponentDescriber<UpgradeRow>& d) {
  d.field<&UpgradeRow::inventory_name>("inventory_name")
      .field<&UpgradeRow::weapon_number>("weapon_number")
      .field<&UpgradeRow::initial_value>("initial_value")
      .field<&UpgradeRow::final_value>("final_value")
      .field<&UpgradeRow::upgrade_prices>("upgrade_prices")
      .field<&UpgradeRow::blips>("blips")
      .field<&UpgradeRow::bar_image>("bar_image")
      .field<&UpgradeRow::upgrade_price_text>("upgrade_price_text")
      .field<&UpgradeRow::upgrade_btn>("upgrade_btn")
      .field<&UpgradeRow::free_up>("freeUp")
      .field<&UpgradeRow::prices_text>("pricesText")
      .field<&UpgradeRow::upgraded_text>("upgradedText")
      .field<&UpgradeRow::not_enough_coinobj>("not_enough_coinobj");
  d.op<&UpgradeRow::upgrade_pressed>("upgrade_pressed")
      .op<&UpgradeRow::free_upgrade>("freeUpgrade")
      .op<&UpgradeRow::refresh>("refresh");
}

void UpgradeRow::awake() {
  weapon_name_ = weapon_keys::stat(weapon_number, inventory_name);
  // Seeds the level only when the key is absent, so levels already bought are kept.
  if (!Prefs::has_key(weapon_name_)) Prefs::set_int(weapon_name_, initial_value);
}

void UpgradeRow::on_enable() {
  // A video button spent on a free upgrade is offered again the next time the panel opens.
  if (spent_video_button_) {
    ui::set_shown(spent_video_button_, true);
    // Cleared once shown, so later openings leave that button alone until another video is spent.
    spent_video_button_ = {};
  }
  refresh();
}

int32_t UpgradeRow::level() const {
  return Prefs::get_int(weapon_name_, 0);
}

std::string UpgradeRow::price_of(int32_t lvl) const {
  // With four entries, levels 0 to 3 have a price; level 4 is logged and leaves the label blank.
  if (lvl < 0 || static_cast<size_t>(lvl) >= upgrade_prices.size()) {
    log("inventory " + weapon_name_ + ": no price for level " + std::to_string(lvl));
    return {};
  }
  return std::to_string(upgrade_prices[static_cast<size_t>(lvl)]);
}

void UpgradeRow::fill_bar(int32_t lvl) {
  // A level is worth a quarter of the bar: level 1 fills 0.25 and level 3 fills 0.75.
  ui::set_fill(bar_image, static_cast<float>(lvl) * 0.25f);
  if (lvl < final_value) {
    ui::set_text(upgrade_price_text, price_of(lvl + 1));
    ui::set_shown(prices_text, true);
    ui::set_shown(upgraded_text, false);
  } else {
    ui::set_shown(prices_text, false);
    ui::set_shown(upgraded_text, true);
  }
  // Capped at final_value: with a final value of 3, level 2 gives 3 and level 3 stays 3.
  next_invent_no_ = lvl < final_value ? lvl + 1 : lvl;
}

void UpgradeRow::light_blips(int32_t lvl) {
  // Counting starts at 1, so blips[0] is not touched; level 2 lights blips 1 and 2 and hides 3.
  for (size_t k = 1; k < blips.size(); ++k) ui::set_shown(blips[k], lvl >= static_cast<int32_t>(k));
  if (lvl < final_value) {
    ui::set_shown(upgrade_btn, true);
    ui::set_shown(free_up, false);
    ui::set_text(upgrade_price_text, price_of(lvl + 1));
  } else {
    ui::set_shown(upgrade_btn, false);
    ui::set_shown(free_up, false);
    ui::set_text(upgrade_price_text, "");
  }
  next_invent_no_ = lvl < final_value ? lvl + 1 : lvl;
}

void UpgradeRow::refresh() {
  const int32_t lvl = level();
  fill_bar(lvl);
  light_blips(lvl);
}

void UpgradeRow::upgrade_pressed() {
  if (process_state().menu_tutorial_running)
    send_to_tagged(world(), tags::tut_manager_for_main_menu, "upgrade_btn_pressed"_n);
  // At the top there is nothing left to buy, whatever the label says.
  if (level() >= final_value) return;
  // The label holds the price that light_blips wrote for the level after the current one; text
  // that yields no price ends the press without a purchase.
  const std::optional<int32_t> price = read_price(ui::text_of(upgrade_price_text), weapon_name_);
  if (!price) return;
  log(std::to_string(*price));
  const int32_t next = next_invent_no_;
  if (buy_with_coins(*price, {{weapon_name_, next, true}})) {
    refresh();
    CountDisplay::refresh_all(world());
  } else if (not_enough_coinobj) {
    // Reached when the purchase fails and not_enough_coinobj is set. The object is not shown here;
    // its presence alone enables the video offer or the tip.
    HostGateway* bridge = HostGateway::reach("getReward");
    if (bridge && bridge->get_reward()) {
      // The row may be gone when the video ends, so the callback holds a Ref and checks it before
      // use.
      Ref<UpgradeRow> self(this);
      bridge->open_video([self] {
        UpgradeRow* row = self.get();
        if (!row) return;
        grant_free({{row->weapon_name_, row->next_invent_no_, true}});
        row->refresh();
        CountDisplay::refresh_all(row->world());
      });
    } else {
      show_not_enough_coins_tip();
    }
  }
}

void UpgradeRow::free_upgrade() {
  // The pressed control is remembered now; by the time the video ends another may be selected.
  Ref<GameObject> pressed = EventSystem::current_selected();
  HostGateway* bridge = HostGateway::reach("openVideo");
  if (!bridge) return;
  Ref<UpgradeRow> self(this);
  bridge->open_video([self, pressed] {
    UpgradeRow* row = self.get();
    if (!row) return;
    // Checked again when the video ends: if the row has reached its top level by then, nothing is
    // granted, though the button is still hidden.
    if (row->level() < row->final_value)
      grant_free({{row->weapon_name_, row->next_invent_no_, true}});
    row->refresh();
    CountDisplay::refresh_all(row->world());
    ui::set_shown(pressed, false);
    row->spent_video_button_ = pressed;
  });
}

CORVANE_REGISTER_COMPONENT(UpgradeRow);

}  // namespace corvane::game
