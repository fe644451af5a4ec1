#pragma once
// Buttons that open the store pages of the publisher's other games.
#include <string_view>

#include "engine/runtime/registry.h"

namespace corvane::game {

class AdvertisedGames : public Component {
  CORVANE_COMPONENT_AS(AdvertisedGames, "open_adv_games")

 public:
  static void describe(ComponentDescriber<AdvertisedGames>& d);

  // The package's store page, on the phone and on the desktop build alike.
  void open_link(std::string_view package_id);
};

}  // namespace corvane::game
