/*
 * Opens the store page, stores that the player went there, and marks in the process state that the
 * panel is open. on_enable() either hides the object or raises rate_us_open, which the rate
 * buttons and the in-mission close button lower again. Ad requests go out as a "start_ad_dev"
 * message to the object tagged ads_obj.
 */
#include "game/services/rate_us_panel.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/core/prefs.h"

namespace corvane::game {

void RateUsPanel::describe(ComponentDescriber<RateUsPanel>& d) {
  d.field<&RateUsPanel::hide_when_rated>("hide_when_rated");
  d.op<&RateUsPanel::rate_us_pressed>("rate_us_pressed")
      .op<&RateUsPanel::rate_in_mission_pressed>("rate_us_ingame_pressed")
      .op<&RateUsPanel::close_in_mission_pressed>("close_ingame_pressed")
      .op<&RateUsPanel::close_main_menu_pressed>("close_main_menu_pressed")
      .op<&RateUsPanel::show_release_ad>("show_ads_dev");
}

bool RateUsPanel::rated() {
  return Prefs::get_int(kRatedKey, 0) != 0;
}

void RateUsPanel::on_enable() {
  if (hide_when_rated && rated()) {
    log("rate_us_panel: already rated, not shown");
    game_object().set_active(false);
    // Returning here comes before the flag is raised, so a panel that hides itself does not set
    // rate_us_open.
    return;
  }
  process_state().rate_us_open = true;
  ads_obj_ = Ref<GameObject>(world().find_with_tag(tags::ads_obj));
}

void RateUsPanel::rate_us_pressed() {
  AppServices::open_url(process_state().links.rate_us);
  process_state().rate_us_open = false;
  // The key is written on the press itself, so rated() means that the page was asked for, not that
  // a rating was given.
  Prefs::set_int(kRatedKey, 1);
}

void RateUsPanel::rate_in_mission_pressed() {
  rate_us_pressed();
  game_object().set_active(false);
}

void RateUsPanel::close_in_mission_pressed() {
  process_state().rate_us_open = false;
  game_object().set_active(false);
}

void RateUsPanel::close_main_menu_pressed() {
  if (process_state().dev_release) {
    if (GameObject* ads = ads_obj_.get()) send(*ads, "start_ad_dev"_n);
  }
  AppServices::quit();
}

void RateUsPanel::show_release_ad() {
  // Looked up afresh, because on_enable() does not reach its own lookup when the panel hides
  // itself.
  ads_obj_ = Ref<GameObject>(world().find_with_tag(tags::ads_obj));
  if (GameObject* ads = ads_obj_.get()) send(*ads, "start_ad_dev"_n);
}

CORVANE_REGISTER_COMPONENT(RateUsPanel);

}  // namespace corvane::game
