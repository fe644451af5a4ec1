/*
 * Publishes the authored store addresses in the process-wide link state and builds store pages for
 * single package ids. awake writes the privacy page and the links of the chosen store family, the
 * second more-games link among them. start writes that family's rate-us and more-games links again
 * but leaves the second one, so an address MoreGamesFetcher has put there is kept.
 */
#include "game/services/links.h"

#include <algorithm>

#include "engine/runtime/log.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"

namespace corvane::game {

void Links::describe(ComponentDescriber<Links>& d) {
  d.field<&Links::store_family>("plate_form")
      .field<&Links::ios_rate_app>("ios_rate_app")
      .field<&Links::ios_more_app>("ios_more_app")
      .field<&Links::android_rate_link>("android_rate_link")
      .field<&Links::android_more_link>("android_more_link")
      .field<&Links::amazon_rate_link>("amazon_rate_link")
      .field<&Links::amazon_more_link>("amazon_more_link")
      .field<&Links::privacy_page>("privacy_link");
}

std::optional<std::string> Links::play_store_page(std::string_view package_id) {
  // A valid id is 1 to 150 ASCII letters, digits, dots or underscores, so it cannot add a query
  // part: "com.a&x=1" is refused at the '&'.
  const bool well_formed = !package_id.empty() && package_id.size() <= 150 &&
                           std::all_of(package_id.begin(), package_id.end(), [](char c) {
                             return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9') || c == '.' || c == '_';
                           });
  if (!well_formed) {
    log("open_link: '" + std::string(package_id.substr(0, 64)) + "' is not a package id");
    return std::nullopt;
  }
  return "market://details?id=" + std::string(package_id);
}

bool Links::open_play_store_page(std::string_view package_id) {
  auto page = play_store_page(package_id);
  // A refused id ends here without reaching open_url.
  return page && AppServices::open_url(*page);
}

void Links::awake() {
  process_state().links.privacy = privacy_page;
  fill(true);
}

void Links::start() {
  fill(false);
}

void Links::fill(bool at_creation) {
  // Any family but Amazon gets the android links.
  const bool amazon = store_family == StoreFamily::Amazon;
  process_state().links.rate_us = amazon ? amazon_rate_link : android_rate_link;
  process_state().links.more_games = amazon ? amazon_more_link : android_more_link;
  if (at_creation) process_state().links.more_games_alt = process_state().links.more_games;
}

CORVANE_REGISTER_COMPONENT(Links);

}  // namespace corvane::game
