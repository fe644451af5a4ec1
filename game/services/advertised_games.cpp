/*
 * Turns an "open_link" message carrying a package id into a store page request through Links,
 * where a malformed id is logged and opens nothing.
 */
#include "game/services/advertised_games.h"

#include "game/services/links.h"

namespace corvane::game {

void AdvertisedGames::describe(ComponentDescriber<AdvertisedGames>& d) {
  d.op<&AdvertisedGames::open_link>("open_link");
}

void AdvertisedGames::open_link(std::string_view package_id) {
  Links::open_play_store_page(package_id);
}

CORVANE_REGISTER_COMPONENT(AdvertisedGames);

}  // namespace corvane::game
