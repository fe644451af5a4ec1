#pragma once
// The rate-us panel: its buttons open this game's store page and remember that the player
// rated; in the menu it is also the way out (closing it quits). Set to hide once rated, a panel
// stops coming back after the player has rated.
#include <string_view>

#include "engine/runtime/registry.h"

namespace corvane::game {

class RateUsPanel : public Component {
  CORVANE_COMPONENT_AS(RateUsPanel, "rate_us_panel")

 public:
  static void describe(ComponentDescriber<RateUsPanel>& d);

  // Authored: content fields, in registration order.
  // The in-mission prompt: once rated, it hides itself instead of showing.
  bool hide_when_rated = false;

  // The stored key that says the player has opened the rating page.
  static constexpr std::string_view kRatedKey = "rate_us_pressed";
  static bool rated();

  void rate_us_pressed();
  void rate_in_mission_pressed();
  void close_in_mission_pressed();
  void close_main_menu_pressed();
  void show_release_ad();

 protected:
  void on_enable() override;

 private:
  Ref<GameObject> ads_obj_;
};

}  // namespace corvane::game
