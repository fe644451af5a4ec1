/*
 * Shows one banner of a set at random and opens the pages behind it. start tags the object and
 * makes the first pick through screen_change, which later calls use to pick again. open_more_games
 * reads the shared link at the moment of the press, so it follows what MoreGamesFetcher last
 * stored.
 */
#include "game/services/promotion_banner.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/random.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/names.h"
#include "game/core/ui_helpers.h"
#include "game/services/links.h"

namespace corvane::game {

void PromotionBanner::describe(ComponentDescriber<PromotionBanner>& d) {
  d.field<&PromotionBanner::banners>("banners");
  d.op<&PromotionBanner::screen_change>("screen_change")
      .op<&PromotionBanner::close_banner>("close_btn_banner")
      .op<&PromotionBanner::open_more_games>("more_game_pressed_1")
      .op<&PromotionBanner::open_link>("open_link");
}

void PromotionBanner::start() {
  game_object().set_tag(tags::custom_banner);
  screen_change();
}

void PromotionBanner::screen_change() {
  if (banners.empty()) return;
  for (const auto& banner : banners) ui::set_shown(banner, false);
  // With three banners the pick is 0, 1 or 2, and the same one may come up twice running.
  shown_ = Random::range(0, static_cast<int32_t>(banners.size()));
  ui::set_shown(banners[static_cast<size_t>(shown_)], true);
}

void PromotionBanner::close_banner() {
  // Hides the whole area, not just the banner on show.
  game_object().set_active(false);
}

void PromotionBanner::open_more_games() {
  AppServices::open_url(process_state().links.more_games_alt);
}

void PromotionBanner::open_link(std::string_view package_id) {
  // The result is dropped: a malformed id leaves only its log line.
  if (AppServices::on_android()) Links::open_play_store_page(package_id);
}

CORVANE_REGISTER_COMPONENT(PromotionBanner);

}  // namespace corvane::game
