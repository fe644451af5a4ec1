/*
 * Shows one weapon at a time from guns and turns a purchase, a watched video or the next button
 * into stored state. current_weapon_ is the weapon on display, while the saved choice sits in the
 * store under the key that WeaponLoadout also reads, so browsing alone saves nothing. Unlocking
 * writes that key, after which activate_weapon reads it back to display the new weapon. Leaving
 * for the mission first saves the choice and copies its stat levels into the loadout.
 * WeaponUpgradePanel reaches this panel through the static instance set in start.
 */
#include "game/progression/weapon_selection.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/store/store.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/progression/coin_purchase.h"
#include "game/progression/count_display.h"
#include "game/progression/weapon_keys.h"
#include "game/progression/weapon_loadout.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

void WeaponSelection::describe(ComponentDescriber<WeaponSelection>& d) {
  d.field<&WeaponSelection::guns>("guns")
      .field<&WeaponSelection::loading_panel>("loading_panel")
      .field<&WeaponSelection::not_enough_coinobj>("not_enough_coinobj")
      .field<&WeaponSelection::level_sel_panel>("level_sel_panel")
      .field<&WeaponSelection::store_panel>("store_panel")
      .field<&WeaponSelection::weapon_upgrade_panel>("weapon_upgrade_panel");
  d.op<&WeaponSelection::next_weapon_btn_click>("next_weapon_btn_click")
      .op<&WeaponSelection::buy_weapon>("buy_weapon")
      .op<&WeaponSelection::free_buy_weapon>("freeBuyWeapon")
      .op<&WeaponSelection::set_game_data_values>("set_game_data_values")
      .op<&WeaponSelection::next_pressed>("next_pressed")
      .op<&WeaponSelection::back_pressed>("back_pressed")
      .op<&WeaponSelection::upgrade_weapon>("upgrade_weapon")
      .op<&WeaponSelection::open_store>("open_store")
      .op<&WeaponSelection::rate_us_pressed>("rate_us_pressed")
      .op<&WeaponSelection::show_total_coins>("show_total_coins")
      .op<&WeaponSelection::activate_weapon>("activate_weapon")
      .op<&WeaponSelection::disable_all>("disable_all")
      .op<&WeaponSelection::select2>("select2");
}

int32_t WeaponSelection::last_weapon() const {
  // Slot 0 is not a weapon, so five entries mean weapons 1 to 4. An empty list gives -1, and loops
  // running from 1 to this value then do nothing.
  return static_cast<int32_t>(guns.size()) - 1;
}

void WeaponSelection::start() {
  instance = Ref<WeaponSelection>(this);
  on_enable();
}

void WeaponSelection::on_enable() {
  total_weapons_ = static_cast<int32_t>(guns.size());
  show_total_coins();
  // Puts the panel back on the saved weapon, so one that was only browsed to is forgotten when the
  // panel is enabled again.
  activate_weapon();
}

void WeaponSelection::click() {
  send_to_main_camera(world(), "Click"_n);
}

void WeaponSelection::tutorial(Name message) {
  if (process_state().menu_tutorial_running)
    send_to_tagged(world(), tags::tut_manager_for_main_menu, message);
}

void WeaponSelection::disable_all() {
  for (size_t i = 1; i < guns.size(); ++i) ui::set_shown(guns[i], false);
}

void WeaponSelection::activate_weapon() {
  // Without a loadout instance the panel falls back to weapon 1.
  int32_t a = WeaponLoadout::instance() ? WeaponLoadout::instance()->weapon_no() : 1;
  // A saved weapon outside the list is read as the first one, and saved so.
  if (a < 1 || a > last_weapon()) {
    a = 1;
    if (WeaponLoadout* data = WeaponLoadout::instance()) data->set_weapon_no(1);
  }
  for (int32_t i = 1; i <= last_weapon(); ++i) ui::set_shown(guns[static_cast<size_t>(i)], i == a);
  current_weapon_ = a;
  Prefs::set_int(weapon_keys::kCurrentWeapon, a);
}

void WeaponSelection::next_weapon_btn_click(int32_t no) {
  if (current_weapon_ >= 1 && current_weapon_ <= last_weapon())
    ui::set_shown(guns[static_cast<size_t>(current_weapon_)], false);
  // Stepping past either end goes to the first weapon: with weapons 1 to 4, both 5 and 0 become 1.
  if (no > last_weapon() || no < 1) no = 1;
  // Still needed after the line above: with no weapons in the list, 1 is itself out of range and
  // would index past the end.
  if (no <= last_weapon()) ui::set_shown(guns[static_cast<size_t>(no)], true);
  // Kept in memory only; the saved selection changes on a purchase, an unlock or
  // set_game_data_values.
  current_weapon_ = no;
  tutorial("Weapon_selection_btn_Pressed"_n);
  click();
}

void WeaponSelection::unlock(int32_t weapon) {
  Prefs::set_int(weapon_keys::unlocked(weapon), 1);
  Prefs::set_int(weapon_keys::kCurrentWeapon, weapon);
  // This is the key WeaponLoadout::weapon_no reads, so a following activate_weapon shows the
  // weapon just unlocked.
  Prefs::set_int(weapon_keys::kSelected, weapon);
}

void WeaponSelection::buy_weapon(const std::string& coins_req) {
  const int32_t weapon = current_weapon_;
  const std::optional<int32_t> price = read_price(coins_req, "weapon " + std::to_string(weapon));
  if (!price) {
    click();
    return;
  }
  const std::string unlocked = weapon_keys::unlocked(weapon);
  // The same three entries that unlock writes are handed over together with the price, so a
  // successful purchase both owns and selects the weapon.
  if (buy_with_coins(*price, {{unlocked, 1, true},
                              {weapon_keys::kCurrentWeapon, weapon, true},
                              {weapon_keys::kSelected, weapon, true}})) {
    disable_all();
    activate_weapon();
    show_total_coins();
  } else if (not_enough_coinobj) {
    // As in the upgrade row, not_enough_coinobj only decides whether a failed purchase leads on to
    // a video or the tip; it is not shown here.
    HostGateway* bridge = HostGateway::reach("getReward");
    if (bridge && bridge->get_reward()) {
      Ref<WeaponSelection> self(this);
      bridge->open_video([self] {
        WeaponSelection* s = self.get();
        if (!s) return;
        {
          // The inner block ends the transaction before activate_weapon reads the saved weapon
          // back.
          StoreTransaction grant(Prefs::store());
          // Read when the video ends, so the weapon on display at that moment is the one unlocked.
          unlock(s->current_weapon_);
        }
        s->disable_all();
        s->activate_weapon();
        s->show_total_coins();
      });
    } else {
      show_not_enough_coins_tip();
    }
  }
  click();
}

void WeaponSelection::free_buy_weapon() {
  HostGateway* bridge = HostGateway::reach("openVideo");
  if (!bridge) return;
  Ref<WeaponSelection> self(this);
  bridge->open_video([self] {
    WeaponSelection* s = self.get();
    if (!s) return;
    {
      StoreTransaction grant(Prefs::store());
      unlock(s->current_weapon_);
    }
    s->disable_all();
    s->activate_weapon();
  });
}

void WeaponSelection::set_game_data_values() {
  const int32_t n = current_weapon_;
  Prefs::set_int(weapon_keys::kSelected, n);
  // The levels are read from the store at this point, so upgrades bought since the last call are
  // included.
  if (WeaponLoadout* data = WeaponLoadout::instance()) data->carry_levels_of(n);
}

void WeaponSelection::next_pressed() {
  tutorial("weapon_next_btn_pressed"_n);
  // Has to run before the mission starts loading, since it fills the loadout with the weapon and
  // levels to take along.
  set_game_data_values();
  game_object().set_active(false);
  ui::set_shown(loading_panel, true);
  if (GameObject* loading = loading_panel.get())
    world().send(*loading, "start_loading"_n, Value(scene_names::mission));
  click();
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::MissionLoading);
}

void WeaponSelection::back_pressed() {
  send_to_tagged(world(), tags::custom_banner, "screen_change"_n);
  game_object().set_active(false);
  ui::set_shown(level_sel_panel, true);
  click();
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::LevelSelection);
}

void WeaponSelection::upgrade_weapon(int32_t weapon_num) {
  tutorial("Weapon_selection_upgrade_Pressed"_n);
  send_to_tagged(world(), tags::custom_banner, "screen_change"_n);
  // Set before the panel is shown, because WeaponUpgradePanel::on_enable reads it to pick the
  // weapon.
  process_state().weapon_upgrade_no = weapon_num;
  ui::set_shown(weapon_upgrade_panel, true);
  click();
  if (HostGateway* bridge = HostGateway::reach("changeState"))
    bridge->report_screen(HostScreen::WeaponUpgrade);
}

void WeaponSelection::open_store() {
  ui::set_shown(store_panel, true);
}

void WeaponSelection::rate_us_pressed() {
  AppServices::open_url(process_state().links.rate_us);
  click();
}

void WeaponSelection::show_total_coins() {
  CountDisplay::refresh_all(world());
}

CORVANE_REGISTER_COMPONENT(WeaponSelection);

}  // namespace corvane::game
