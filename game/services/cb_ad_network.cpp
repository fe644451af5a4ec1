/*
 * Serves two scheduler messages from one network connection: start registers both locations
 * together, and each message plays its own location or passes the turn.
 */
#include "game/services/cb_ad_network.h"

namespace corvane::game {

void CbAdNetwork::describe(ComponentDescriber<CbAdNetwork>& d) {
  d.field<&CbAdNetwork::app_id>("app_id")
      .field<&CbAdNetwork::interstitial_location>("interstitial_location")
      .field<&CbAdNetwork::home_location>("home_location");
  d.op<&CbAdNetwork::show_interstitial>("show_CB_ins").op<&CbAdNetwork::show_home>("show_CB_home");
}

void CbAdNetwork::start() {
  // A location played below has to be in this list, since these are the placements the network is
  // initialised with.
  connect(app_id, {interstitial_location, home_location});
}

void CbAdNetwork::show_interstitial() {
  show_or_pass("show_CB_ins", interstitial_location);
}

void CbAdNetwork::show_home() {
  show_or_pass("show_CB_home", home_location);
}

CORVANE_REGISTER_COMPONENT(CbAdNetwork);

}  // namespace corvane::game
