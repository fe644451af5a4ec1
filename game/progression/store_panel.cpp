/*
 * Runs the store page: tabs, purchases, and what must stand still or hide while it is open. A
 * purchase tries coins first, then a free grant for a video if the host offers one, and otherwise
 * opens the not-enough-coins panel. The stored counts are the truth, so each successful path ends
 * by reading them again. Opening and closing are paired: start or on_enable freezes a mission and
 * covers overlays, and on_disable undoes both.
 */
#include "game/progression/store_panel.h"

#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/event_system.h"
#include "game/core/lookups.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/player/item_controller.h"
#include "game/progression/coin_purchase.h"
#include "game/progression/count_display.h"
#include "game/progression/main_menu.h"
#include "game/progression/purchase_offer.h"
#include "game/services/host_gateway.h"

namespace corvane::game {

namespace {
// The same stored keys as total_coins, med_kit_count and air_strike_count in progress_keys; the
// spellings must stay equal, or the store would read and fill other counts than the ones created
// on first run.
constexpr std::string_view kTotalCoins = "total_coins";
constexpr std::string_view kMedKits = "medic_pack_count";
constexpr std::string_view kAirStrikes = "air_strike_count";
}  // namespace

void StorePanel::describe(ComponentDescriber<StorePanel>& d) {
  d.field<&StorePanel::tab_buttons>("button_medic_aistrike")
      .field<&StorePanel::tab_pages>("panel_medic_airstirke")
      .field<&StorePanel::panel_to_activate>("panel_to_activate")
      .field<&StorePanel::nec_panel>("nec_panel")
      .field<&StorePanel::hide_while_open>("hide_while_open")
      .field<&StorePanel::panels>("panels")
      .field<&StorePanel::level_selection_panel>("level_selection_panel")
      .field<&StorePanel::loading_panel>("loading_panel");
  d.op<&StorePanel::buy_med_kit_pressed>("buy_medic_pack")
      .op<&StorePanel::buy_air_strike_pressed>("buy_air_strike_pack")
      .op<&StorePanel::button_item_clicked>("button_item_clicked")
      .op<&StorePanel::open_nec_panel>("open_nec_panel")
      .op<&StorePanel::back_pressed>("back_pressed")
      .op<&StorePanel::set_prev_panel>("set_prev_panel")
      .op<&StorePanel::prev_panel_rec>("prev_panel_rec")
      .op<&StorePanel::get_count_of_items>("get_count_of_items")
      .op<&StorePanel::set_player_prefs>("set_player_prefs");
}

// is_game_play_ has to be settled before the counts are read and time is stopped, since both
// depend on it. started_ is set near the end so that on_enable leaves the first showing to this
// method.
void StorePanel::start() {
  show_tab(panel_to_activate);
  is_game_play_ = world().find_with_tag(tags::Player) != nullptr;
  get_count_of_items();
  if (is_game_play_) world().time().set_time_scale(0);
  instance = Ref<StorePanel>(this);
  started_ = true;
  cover_overlays();
}

void StorePanel::on_enable() {
  // The first showing is start's; later ones freeze a mission again and refresh.
  if (!started_) return;
  if (is_game_play_) world().time().set_time_scale(0);
  get_count_of_items();
  cover_overlays();
}

// Sets normal speed whatever the scale was before the store opened, in the menu as well as in a
// mission.
void StorePanel::on_disable() {
  world().time().set_time_scale(1);
  uncover_overlays();
}

// Remembers only the overlays that were showing, so closing does not bring up one that was already
// hidden: with three listed and one hidden, two are covered and the same two return.
void StorePanel::cover_overlays() {
  covered_.clear();
  for (const Ref<GameObject>& overlay : hide_while_open) {
    GameObject* o = overlay.get();
    if (!o || !o->active_self()) continue;
    o->set_active(false);
    covered_.push_back(overlay);
  }
}

void StorePanel::uncover_overlays() {
  for (const Ref<GameObject>& overlay : covered_)
    if (GameObject* o = overlay.get()) o->set_active(true);
  covered_.clear();
}

// Tabs count from 0. Everything is hidden first, so a number that fits neither list leaves no tab
// showing.
void StorePanel::show_tab(int32_t no) {
  for (const Ref<GameObject>& b : tab_buttons) ui::set_shown(b, false);
  for (const Ref<GameObject>& p : tab_pages) ui::set_shown(p, false);
  // A store without tabs shows its one page: there is nothing to pick.
  if (tab_buttons.empty() && tab_pages.empty()) return;
  const auto k = static_cast<size_t>(no);
  // One list may be longer than the other: with three buttons and two pages, tab 2 shows its
  // button and no page. The test for a negative number comes first because the cast would turn it
  // into a huge index.
  if (no < 0 || (k >= tab_buttons.size() && k >= tab_pages.size())) {
    log("store_selection: no tab " + std::to_string(no));
    return;
  }
  if (k < tab_buttons.size()) ui::set_shown(tab_buttons[k], true);
  if (k < tab_pages.size()) ui::set_shown(tab_pages[k], true);
}

void StorePanel::button_item_clicked(int32_t no) {
  show_tab(no);
  click();
}

// Call after any change to the stored counts: it reloads them, redraws the count displays and, in
// a mission, has the player's item controller work out its values again.
void StorePanel::get_count_of_items() {
  total_coins_ = Prefs::get_int(kTotalCoins, 0);
  total_med_kits_ = Prefs::get_int(kMedKits, 0);
  total_air_strikes_ = Prefs::get_int(kAirStrikes, 0);
  CountDisplay::refresh_all(world());
  if (is_game_play_)
    if (auto* items = world().find_object_of_type<ItemController>())
      items->calculate_variable_values();
}

void StorePanel::buy_med_kit(Ref<GameObject> obj_clicked) {
  buy(Item::MedKit, obj_clicked);
}

void StorePanel::buy_air_strike(Ref<GameObject> obj_clicked) {
  buy(Item::AirStrike, obj_clicked);
}

void StorePanel::buy(Item item, Ref<GameObject> obj_clicked) {
  // An empty argument means the control the event system holds as selected, which is how the offer
  // buttons arrive here.
  GameObject* button = obj_clicked ? obj_clicked.get() : EventSystem::current_selected().get();
  PurchaseOffer* offer = button ? button->get_component<PurchaseOffer>() : nullptr;
  if (!offer) {
    log("store_selection: the pressed control carries no purchase_meta");
    click();
    return;
  }
  const std::string_view key = item == Item::MedKit ? kMedKits : kAirStrikes;
  const int32_t n = offer->number_of_items;
  if (offer->price < 0) {
    log("store_selection: negative price on " + button->name() + "; nothing bought");
  } else if (buy_with_coins(offer->price, {{key, n}})) {
    get_count_of_items();
  } else {
    HostGateway* bridge = HostGateway::reach("getReward");
    if (bridge && bridge->get_reward()) {
      // The video ends later, when the store may be gone. The grant needs only the copied key and
      // count, so it goes through regardless, and the store is refreshed only if the reference
      // still resolves. The key is a view of a constant, so it stays valid that long.
      Ref<StorePanel> self(this);
      bridge->open_video([self, key, n] {
        grant_free({{key, n}});
        if (StorePanel* s = self.get()) s->get_count_of_items();
      });
    } else {
      if (item == Item::MedKit)
        show_not_enough_coins_tip_zh();
      else
        show_not_enough_coins_tip();
      open_nec_panel();
    }
  }
  click();
}

void StorePanel::open_nec_panel() {
  ui::set_shown(nec_panel, true);
}

// The store is hidden before the host is told, so the report names what the player now sees. In
// the menu scene without a MainMenu object, the main menu's own code is reported.
void StorePanel::back_pressed() {
  send_to_tagged(world(), tags::custom_banner, "screen_change"_n);
  game_object().set_active(false);
  click();
  const bool in_menu = world().system<SceneManager>().active_scene_name() == scene_names::main_menu;
  // In the menu the host hears the panel the store was covering, which shows again now.
  HostScreen under = HostScreen::MissionLoading;
  if (in_menu) {
    const MainMenu* menu = world().find_object_of_type<MainMenu>();
    under = menu ? menu->showing_screen() : HostScreen::MainMenu;
  }
  if (HostGateway* bridge = HostGateway::reach("changeState")) bridge->report_screen(under);
}

void StorePanel::set_prev_panel(Ref<GameObject> obj) {
  prev_panel_ = obj;
}
void StorePanel::prev_panel_rec(Ref<GameObject> obj) {
  prev_panel_for_header_ = obj;
}

void StorePanel::click() {
  send_to_main_camera(world(), "Click"_n);
}

CORVANE_REGISTER_COMPONENT(StorePanel);

}  // namespace corvane::game
