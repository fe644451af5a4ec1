/*
 * Passes its ids to the AdNetworkGlue base, which handles the showing. start() connects both
 * placements together; after that show_ad() asks with the rotation's placement and
 * show_release_ad() with the release one, so the two requests do not share a placement.
 */
#include "game/services/vendi_ad_network.h"

namespace corvane::game {

void VendiAdNetwork::describe(ComponentDescriber<VendiAdNetwork>& d) {
  d.field<&VendiAdNetwork::app_id>("app_id")
      .field<&VendiAdNetwork::placement_id>("placement_id")
      .field<&VendiAdNetwork::dev_placement_id>("dev_placement_id");
  d.op<&VendiAdNetwork::show_ad>("show_vendi_ad")
      .op<&VendiAdNetwork::show_release_ad>("show_vendi_ad_dev");
}

void VendiAdNetwork::start() {
  connect(app_id, {placement_id, dev_placement_id});
}

void VendiAdNetwork::show_ad() {
  show_or_pass("show_vendi_ad", placement_id);
}

void VendiAdNetwork::show_release_ad() {
  show_alone("show_vendi_ad_dev", dev_placement_id);
}

CORVANE_REGISTER_COMPONENT(VendiAdNetwork);

}  // namespace corvane::game
