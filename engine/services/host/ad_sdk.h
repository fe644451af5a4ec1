#pragma once
// Facade of an ad network SDK: initialise, ask for and play ads, and hear its events. Events
// reach the listener on the main thread between frames, whatever thread the back end uses.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/main_queue.h"

namespace corvane {

class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void on_start(std::string_view /*placement*/) {}
  virtual void on_finish(std::string_view /*placement*/, bool /*clicked*/, bool /*completed*/) {}
  virtual void on_playable_change(std::string_view /*placement*/, bool /*playable*/) {}
  virtual void on_initialised() {}
  virtual void on_log(std::string_view /*text*/) {}
  virtual void on_placement_prepared(std::string_view /*placement*/,
                                     std::string_view /*bid_token*/) {}
  virtual void on_creative(std::string_view /*placement*/, std::string_view /*creative_id*/) {}
};

// A network behind the facade. It reports through the sink it is given; the facade relays.
class AdBackend {
 public:
  virtual ~AdBackend() = default;
  virtual void initialise(std::string_view app_id, const std::vector<std::string>& placements,
                          std::shared_ptr<AdListener> sink) = 0;
  virtual bool is_ad_available(std::string_view placement) const = 0;
  virtual bool play(std::string_view placement) = 0;
  virtual void tick(float unscaled_dt) = 0;
};

class AdSdk {
 public:
  explicit AdSdk(std::unique_ptr<AdBackend> backend,
                 MainThreadQueue& queue = MainThreadQueue::instance());
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // Held weakly: events for a listener that is gone are dropped.
  void set_listener(std::weak_ptr<AdListener> listener);
  void initialise(std::string_view app_id, const std::vector<std::string>& placements);
  bool is_ad_available(std::string_view placement) const;
  bool play(std::string_view placement);
  // Between frames, with unscaled time.
  void tick(float unscaled_dt);

 private:
  class Relay;
  std::shared_ptr<Relay> relay_;
  std::unique_ptr<AdBackend> backend_;
};

// The ad networks a run offers, each behind its own facade, by network name.
class AdNetworks {
 public:
  virtual ~AdNetworks() = default;
  // Null for a network this run does not have.
  virtual AdSdk* network(std::string_view name) = 0;
};

}  // namespace corvane
