#pragma once
// Glue of the adcolony ad network on the "ads_obj" object: answers "PlayAd_adcolony".
#include <string>

#include "game/services/ad_network_glue.h"

namespace corvane::game {

class AdColonyAdNetwork : public AdNetworkGlue {
  CORVANE_COMPONENT_AS(AdColonyAdNetwork, "adcolony_implementation")

 public:
  static void describe(ComponentDescriber<AdColonyAdNetwork>& d);
  AdColonyAdNetwork() : AdNetworkGlue(kNetwork) {}

  // Authored: content fields, in registration order.
  std::string app_id = "corvane-adcolony-app";
  std::string zone_id = "corvane_zone_interstitial";

  static constexpr std::string_view kNetwork = "adcolony";

  void play_ad();

 protected:
  void start() override;
};

}  // namespace corvane::game
