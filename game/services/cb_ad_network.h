#pragma once
// Glue of the CB ad network on the "ads_obj" object: two locations, answering "show_CB_ins"
// (interstitial) and "show_CB_home" (home screen).
#include <string>

#include "game/services/ad_network_glue.h"

namespace corvane::game {

class CbAdNetwork : public AdNetworkGlue {
  CORVANE_COMPONENT_AS(CbAdNetwork, "cb_implementation")

 public:
  static void describe(ComponentDescriber<CbAdNetwork>& d);
  CbAdNetwork() : AdNetworkGlue(kNetwork) {}

  // Authored: content fields, in registration order.
  std::string app_id = "corvane-cb-app";
  std::string interstitial_location = "Default";
  std::string home_location = "Home Screen";

  static constexpr std::string_view kNetwork = "cb";

  void show_interstitial();
  void show_home();

 protected:
  void start() override;
};

}  // namespace corvane::game
