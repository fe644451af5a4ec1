/*
 * Connects one ad network to a game object and plays ads on request, logging how each attempt
 * went. Events from the SDK pass through Listener to the glue's own handlers. A request made
 * before the network has initialised is parked, then answered when an event finds its ad available
 * or when the waiting routine runs out of time. show_alone simply skips a failed ad, while
 * show_or_pass sends rotate_ads to its game object instead.
 */
#include "game/services/ad_network_glue.h"

#include <utility>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "game/core/app_services.h"

namespace corvane::game {

// Hands SDK events to the glue while it lives; the SDK holds it weakly.
class AdNetworkGlue::Listener final : public AdListener {
 public:
  explicit Listener(AdNetworkGlue& glue) : glue_(&glue) {}

  void on_start(std::string_view p) override {
    if (auto* g = glue_.get()) g->ad_started(p);
  }
  void on_finish(std::string_view p, bool clicked, bool completed) override {
    if (auto* g = glue_.get()) g->ad_finished(p, clicked, completed);
  }
  void on_playable_change(std::string_view p, bool playable) override {
    if (auto* g = glue_.get()) {
      g->playable_changed(p, playable);
      // Only the placement being waited for can answer the parked request; other placements just
      // reach the handler.
      if (playable && p == g->waiting_placement_) g->answer_waiting(false);
    }
  }
  void on_initialised() override {
    if (auto* g = glue_.get()) {
      // Set before answer_waiting, which returns without an answer while this is false.
      g->initialised_ = true;
      g->sdk_initialised();
      g->answer_waiting(false);
    }
  }
  void on_log(std::string_view text) override {
    if (auto* g = glue_.get()) g->sdk_log(text);
  }
  void on_placement_prepared(std::string_view p, std::string_view token) override {
    if (auto* g = glue_.get()) g->placement_prepared(p, token);
  }
  void on_creative(std::string_view p, std::string_view id) override {
    if (auto* g = glue_.get()) g->creative(p, id);
  }

 private:
  Ref<AdNetworkGlue> glue_;
};

AdSdk* AdNetworkGlue::sdk() const {
  AdNetworks* networks = AppServices::ad_networks();
  // An unnamed network or an absent network list gives null, which try_show reports as NoNetwork.
  return networks && !network_.empty() ? networks->network(network_) : nullptr;
}

void AdNetworkGlue::connect(std::string_view app_id, const std::vector<std::string>& placements) {
  AdSdk* s = sdk();
  if (!s) return;
  // The SDK keeps only a weak hold, so listener_ is what keeps the listener alive. It is attached
  // before initialise so that the initialised event has somewhere to go.
  listener_ = std::make_shared<Listener>(*this);
  s->set_listener(listener_);
  s->initialise(app_id, placements);
}

AdNetworkGlue::Outcome AdNetworkGlue::try_show(std::string_view placement) {
  AdSdk* s = sdk();
  if (!s) return Outcome::NoNetwork;
  if (!s->is_ad_available(placement)) return Outcome::NothingReady;
  return s->play(placement) ? Outcome::Shown : Outcome::PlayFailed;
}

bool AdNetworkGlue::report(std::string_view message, std::string_view placement,
                           std::string_view otherwise) {
  std::string line = std::string(message) + ": ";
  const Outcome outcome = try_show(placement);
  switch (outcome) {
    case Outcome::Shown:
      line += "showing an ad on " + network_ + " placement " + std::string(placement);
      break;
    case Outcome::NoNetwork:
      line += "no " + network_ + " ad network on this platform";
      break;
    case Outcome::NothingReady:
      line += network_ + " has no ad to show";
      break;
    case Outcome::PlayFailed:
      line += network_ + " failed to play its ad";
      break;
  }
  if (outcome != Outcome::Shown) line += ", " + std::string(otherwise);
  log(line);
  return outcome == Outcome::Shown;
}

bool AdNetworkGlue::show_alone(std::string_view message, std::string_view placement) {
  // The mission asks before the glue's start has connected it: the request waits for it.
  if (!initialised_ && sdk()) {
    // One routine serves the whole wait. A second request replaces the parked message and
    // placement below but keeps the first one's deadline.
    if (!request_waiting()) {
      log(std::string(message) + ": waiting for " + network_ + " to connect");
      start_routine(wait_for_connection(Ref<AdNetworkGlue>(this),
                                        time().unscaled_time() + kConnectWaitSeconds),
                    "wait_for_connection"_n);
    }
    waiting_message_ = message;
    waiting_placement_ = placement;
    // False means not shown yet; the parked request may still play its ad later.
    return false;
  }
  return report(message, placement, "skipped");
}

void AdNetworkGlue::answer_waiting(bool give_up) {
  if (!request_waiting()) return;
  // An early answer needs an initialised network and an available ad, otherwise the wait goes on.
  // Giving up skips these checks and lets report try once and log the outcome.
  if (!give_up) {
    AdSdk* s = sdk();
    if (!initialised_ || !s || !s->is_ad_available(waiting_placement_)) return;
    // Done only on this path, because the giving-up call comes from inside that routine, which
    // then ends by itself.
    stop_routine("wait_for_connection"_n);
  }
  // Both strings are taken out and emptied before report tries to play, so the same request is not
  // answered twice.
  const std::string message = std::exchange(waiting_message_, {});
  const std::string placement = std::exchange(waiting_placement_, {});
  report(message, placement, "skipped");
}

Routine AdNetworkGlue::wait_for_connection(Ref<AdNetworkGlue> self, double give_up_at) {
  while (true) {
    co_await next_frame();
    // Looked up again after each frame, since the glue may have gone or the request may have been
    // answered in the meantime.
    AdNetworkGlue* g = self.get();
    if (!g || !g->request_waiting()) co_return;
    if (g->time().unscaled_time() >= give_up_at) {
      g->answer_waiting(true);
      co_return;
    }
  }
}

void AdNetworkGlue::show_or_pass(std::string_view message, std::string_view placement) {
  if (!report(message, placement, "passing the turn")) world().send(game_object(), "rotate_ads"_n);
}

}  // namespace corvane::game
