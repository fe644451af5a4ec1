/*
 * Passes calls on to an ad back end and brings the back end's events to the game's listener
 * through the main thread queue. The back end is given a Relay as its sink; the Relay wraps each
 * event in a closure and posts it, and the listener is looked up when the queue runs the closure.
 * With no back end, queries and play return false and the other calls to it do nothing.
 */
#include "engine/services/host/ad_sdk.h"

#include <functional>
#include <mutex>

namespace corvane {

// Queues each event with copies of its texts, and hands it to the listener when drained.
class AdSdk::Relay final : public AdListener, public std::enable_shared_from_this<Relay> {
 public:
  // The queue is held by reference and must outlive the relay. weak_from_this also needs the relay
  // to be owned by a shared_ptr.
  explicit Relay(MainThreadQueue& queue) : queue_(queue) {}

  void set_listener(std::weak_ptr<AdListener> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
  }

  void on_start(std::string_view p) override {
    relay([p = std::string(p)](AdListener& l) { l.on_start(p); });
  }
  void on_finish(std::string_view p, bool clicked, bool completed) override {
    relay([p = std::string(p), clicked, completed](AdListener& l) {
      l.on_finish(p, clicked, completed);
    });
  }
  void on_playable_change(std::string_view p, bool playable) override {
    relay([p = std::string(p), playable](AdListener& l) { l.on_playable_change(p, playable); });
  }
  void on_initialised() override {
    relay([](AdListener& l) { l.on_initialised(); });
  }
  void on_log(std::string_view text) override {
    relay([t = std::string(text)](AdListener& l) { l.on_log(t); });
  }
  void on_placement_prepared(std::string_view p, std::string_view token) override {
    relay([p = std::string(p), t = std::string(token)](AdListener& l) {
      l.on_placement_prepared(p, t);
    });
  }
  void on_creative(std::string_view p, std::string_view creative) override {
    relay([p = std::string(p), c = std::string(creative)](AdListener& l) { l.on_creative(p, c); });
  }

 private:
  void relay(std::function<void(AdListener&)> event) {
    // The weak pointer keeps a waiting event from extending the relay's life; once the relay is
    // gone, the event is dropped.
    queue_.post([weak = weak_from_this(), event = std::move(event)] {
      auto self = weak.lock();
      if (!self) return;
      std::shared_ptr<AdListener> listener;
      {
        // The lock covers only the lookup. The event runs after it is released, so a handler may
        // call set_listener without deadlocking.
        std::lock_guard lock(self->mutex_);
        listener = self->listener_.lock();
      }
      if (listener) event(*listener);
    });
  }

  MainThreadQueue& queue_;
  std::mutex mutex_;
  std::weak_ptr<AdListener> listener_;
};

AdSdk::AdSdk(std::unique_ptr<AdBackend> backend, MainThreadQueue& queue)
    : relay_(std::make_shared<Relay>(queue)), backend_(std::move(backend)) {}

// The back end goes first, so the facade's relay is still there for events raised during its
// shutdown.
AdSdk::~AdSdk() {
  backend_.reset();
  relay_.reset();
}

void AdSdk::set_listener(std::weak_ptr<AdListener> listener) {
  relay_->set_listener(std::move(listener));
}

void AdSdk::initialise(std::string_view app_id, const std::vector<std::string>& placements) {
  if (backend_) backend_->initialise(app_id, placements, relay_);
}

bool AdSdk::is_ad_available(std::string_view placement) const {
  return backend_ && backend_->is_ad_available(placement);
}

bool AdSdk::play(std::string_view placement) {
  return backend_ && backend_->play(placement);
}

void AdSdk::tick(float unscaled_dt) {
  if (backend_) backend_->tick(unscaled_dt);
}

}  // namespace corvane
