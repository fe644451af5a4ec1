/*
 * Ties one zone to the shared glue: start connects with zone_id, and the scheduler's message plays
 * that same zone or passes the turn back.
 */
#include "game/services/adcolony_ad_network.h"

namespace corvane::game {

void AdColonyAdNetwork::describe(ComponentDescriber<AdColonyAdNetwork>& d) {
  d.field<&AdColonyAdNetwork::app_id>("app_id").field<&AdColonyAdNetwork::zone_id>("zone_id");
  d.op<&AdColonyAdNetwork::play_ad>("PlayAd_adcolony");
}

void AdColonyAdNetwork::start() {
  connect(app_id, {zone_id});
}

void AdColonyAdNetwork::play_ad() {
  show_or_pass("PlayAd_adcolony", zone_id);
}

CORVANE_REGISTER_COMPONENT(AdColonyAdNetwork);

}  // namespace corvane::game
