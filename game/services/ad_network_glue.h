#pragma once
// Shared part of the ad network glue on the "ads_obj" object. Each network answers its
// scheduler message in one of two ways: it shows an ad, or it passes the turn back with
// "rotate_ads" (nothing ready, the play failed, or no such network on this platform).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/services/host/ad_sdk.h"

namespace corvane::game {

class AdNetworkGlue : public Component {
 public:
  // A request made before the network has connected waits this long (unscaled) for it.
  static constexpr double kConnectWaitSeconds = 5.0;

  // The network's SDK; null where the platform has none.
  AdSdk* sdk() const;
  // A request outside any rotation waits for the network to connect.
  bool request_waiting() const { return !waiting_message_.empty(); }

 protected:
  // The network's name is known from creation, so a request before start still names it.
  explicit AdNetworkGlue(std::string_view network) : network_(network) {}

  // SDK events, on the main thread between frames. Default: nothing.
  virtual void ad_started(std::string_view /*placement*/) {}
  virtual void ad_finished(std::string_view /*placement*/, bool /*clicked*/, bool /*completed*/) {}
  virtual void playable_changed(std::string_view /*placement*/, bool /*playable*/) {}
  virtual void sdk_initialised() {}
  virtual void sdk_log(std::string_view /*text*/) {}
  virtual void placement_prepared(std::string_view /*placement*/, std::string_view /*token*/) {}
  virtual void creative(std::string_view /*placement*/, std::string_view /*creative_id*/) {}

  // Connects to the network and initialises it with these placements.
  void connect(std::string_view app_id, const std::vector<std::string>& placements);
  // Answers a scheduler message: plays an ad on the placement, or passes the turn.
  void show_or_pass(std::string_view message, std::string_view placement);
  // The same for a request outside any rotation: nothing to pass the turn to. Asked before
  // the network has connected, it waits until the network is ready (or gives up) and then
  // answers; the result is false while it waits.
  bool show_alone(std::string_view message, std::string_view placement);

 private:
  class Listener;
  enum class Outcome { Shown, NoNetwork, NothingReady, PlayFailed };
  Outcome try_show(std::string_view placement);
  // Tries the placement and logs one line; `otherwise` says what follows a miss.
  bool report(std::string_view message, std::string_view placement, std::string_view otherwise);
  // Answers the waiting request once its placement is ready, or when told to give up.
  void answer_waiting(bool give_up);
  static Routine wait_for_connection(Ref<AdNetworkGlue> self, double give_up_at);

  std::string network_;
  std::string waiting_message_;
  std::string waiting_placement_;
  std::shared_ptr<Listener> listener_;
  bool initialised_ = false;
};

}  // namespace corvane::game
