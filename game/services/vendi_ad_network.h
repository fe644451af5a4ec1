#pragma once
// Glue of the vendi ad network on the "ads_obj" object: answers "show_vendi_ad" in the
// rotation, and "show_vendi_ad_dev" (the post-release request) on its own.
#include <string>

#include "game/services/ad_network_glue.h"

namespace corvane::game {

class VendiAdNetwork : public AdNetworkGlue {
  CORVANE_COMPONENT_AS(VendiAdNetwork, "vendi_implementation")

 public:
  static void describe(ComponentDescriber<VendiAdNetwork>& d);
  VendiAdNetwork() : AdNetworkGlue(kNetwork) {}

  // Authored: content fields, in registration order.
  std::string app_id = "corvane-vendi-app";
  std::string placement_id = "corvane_interstitial";
  std::string dev_placement_id = "corvane_release_interstitial";

  static constexpr std::string_view kNetwork = "vendi";

  void show_ad();
  // Not part of a rotation: with nothing to show it only logs, and asks no other network.
  void show_release_ad();

 protected:
  void start() override;
};

}  // namespace corvane::game
