/*
 * Connects its placement through the AdNetworkGlue base, asks for an ad when told to, and logs the
 * SDK's events. start() fills the placement map, derives the id list from it and hands that list
 * to connect(). Among the event handlers only playable_changed() alters state; the others just
 * write a log line.
 */
#include "game/services/vungle_ad_network.h"

#include "engine/runtime/log.h"

namespace corvane::game {

namespace {
std::string shown(bool v) {
  return v ? "True" : "False";
}
}  // namespace

void VungleAdNetwork::describe(ComponentDescriber<VungleAdNetwork>& d) {
  d.field<&VungleAdNetwork::android_app_id>("androidAppID")
      .field<&VungleAdNetwork::android_zone_id>("andriod_zone_id");
  d.op<&VungleAdNetwork::show_ad>("show_vungle_talvex");
}

void VungleAdNetwork::start() {
  // emplace leaves an existing entry alone, so a playable state already recorded for this zone is
  // not reset to false.
  placements_.emplace(android_zone_id, false);
  // Cleared before it is refilled from the map, so the list holds each id once even if it had
  // entries before.
  placement_ids_.clear();
  for (const auto& [id, playable] : placements_) placement_ids_.push_back(id);
  log("Initializing the Vungle SDK");
  connect(android_app_id, placement_ids_);
}

void VungleAdNetwork::show_ad() {
  // The authored id stands in while the list is empty, as it is before start() has run.
  const std::string first = placement_ids_.empty() ? android_zone_id : placement_ids_.front();
  show_or_pass("show_vungle_talvex", first);
}

void VungleAdNetwork::ad_started(std::string_view placement) {
  log("Ad " + std::string(placement) + " is starting!  Pause your game  animation or sound here.");
}

void VungleAdNetwork::ad_finished(std::string_view placement, bool clicked, bool completed) {
  log("Ad finished - placementID " + std::string(placement) +
      ", was call to action clicked:" + shown(clicked) + ", is completed view:" + shown(completed));
}

void VungleAdNetwork::playable_changed(std::string_view placement, bool playable) {
  log("Ad's playable state has been changed! placementID " + std::string(placement) +
      ". Now: " + shown(playable));
  // This also adds a placement the map did not have. The id list is not touched, so the event does
  // not change which placement show_ad() asks for.
  placements_.insert_or_assign(std::string(placement), playable);
}

void VungleAdNetwork::sdk_initialised() {
  log("SDK initialized");
}

void VungleAdNetwork::sdk_log(std::string_view text) {
  log("Log: " + std::string(text));
}

void VungleAdNetwork::placement_prepared(std::string_view placement, std::string_view token) {
  log("<onPlacementPreparedEvent> Placement Ad is prepared with bidToken! " +
      std::string(placement) + " " + std::string(token));
}

void VungleAdNetwork::creative(std::string_view placement, std::string_view creative_id) {
  log("<onVungleCreativeEvent> Placement Ad is about to play with creative ID " +
      std::string(placement) + " " + std::string(creative_id));
}

CORVANE_REGISTER_COMPONENT(VungleAdNetwork);

}  // namespace corvane::game
