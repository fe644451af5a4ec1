#pragma once
// The Vungle glue on the "ads_obj" object: one placement, initialised at start, answering
// "show_vungle_talvex" by playing an ad there or passing the turn.
#include <map>
#include <string>
#include <vector>

#include "game/services/ad_network_glue.h"

namespace corvane::game {

class VungleAdNetwork : public AdNetworkGlue {
  CORVANE_COMPONENT_AS(VungleAdNetwork, "vungle_implementation")

 public:
  static void describe(ComponentDescriber<VungleAdNetwork>& d);
  VungleAdNetwork() : AdNetworkGlue(kNetwork) {}

  // Authored: content fields, in registration order.
  std::string android_app_id = "corvane-vungle-app";
  std::string android_zone_id = "CORVANE_INTERSTITIAL-0000001";

  // The network's name for the host platform's SDKs.
  static constexpr std::string_view kNetwork = "vungle";

  void show_ad();

  // Whether each placement has an ad playable, as the SDK last said.
  const std::map<std::string, bool>& placements() const { return placements_; }

 protected:
  void start() override;
  void ad_started(std::string_view placement) override;
  void ad_finished(std::string_view placement, bool clicked, bool completed) override;
  void playable_changed(std::string_view placement, bool playable) override;
  void sdk_initialised() override;
  void sdk_log(std::string_view text) override;
  void placement_prepared(std::string_view placement, std::string_view token) override;
  void creative(std::string_view placement, std::string_view creative_id) override;

 private:
  std::map<std::string, bool> placements_;
  std::vector<std::string> placement_ids_;
};

}  // namespace corvane::game
