/*
 * Simulates ad networks with timers: tick counts each placement down to ready, play uses up a
 * ready ad and either shows it through the presenter or starts a headless countdown, and finish
 * reports the outcome and restarts the preparation. A backend keeps all of this in one shared
 * State, so a presenter callback that outlives the backend finds nothing to act on. initialise has
 * to come first: without its sink, play refuses and tick does nothing. StubAdNetworks builds one
 * backend per network name on first request and ticks those it has built.
 */
#include "engine/services/host/stub_ad_backend.h"

#include <algorithm>

namespace corvane {

std::optional<StubAdAnswer> parse_stub_ad_answer(std::string_view text) {
  if (text == "has-ad") return StubAdAnswer::HasAd;
  if (text == "none") return StubAdAnswer::NoAd;
  if (text == "fails") return StubAdAnswer::Fails;
  return std::nullopt;
}

std::string_view stub_ad_answer_name(StubAdAnswer answer) {
  switch (answer) {
    case StubAdAnswer::HasAd:
      return "has-ad";
    case StubAdAnswer::NoAd:
      return "none";
    case StubAdAnswer::Fails:
      return "fails";
  }
  return "has-ad";
}

struct StubAdBackend::State {
  struct Placement {
    std::string id;
    bool ready = false;
    // Seconds until ready; it counts down only while the placement is neither ready nor playing.
    float prepare_left = 0.0f;
  };

  StubAdSettings settings;
  std::shared_ptr<HostPresenter> presenter;
  std::shared_ptr<AdListener> sink;
  // initialise replaces this vector, so pointers from find and the index in playing hold only
  // until then.
  std::vector<Placement> placements;
  // The placement playing now, or -1.
  int playing = -1;
  float play_left = 0.0f;
  int creatives = 0;

  Placement* find(std::string_view id) {
    auto it = std::find_if(placements.begin(), placements.end(),
                           [&](const Placement& p) { return p.id == id; });
    return it == placements.end() ? nullptr : &*it;
  }

  // Ends the current ad, called by the presenter's callback or by the headless countdown in tick.
  // With nothing playing it does nothing, so a repeated answer reports no second finish.
  void finish(bool completed, bool clicked) {
    if (playing < 0) return;
    Placement& p = placements[static_cast<size_t>(playing)];
    // Cleared before on_finish, so a listener that asks for another ad from inside the event is
    // not refused because of this one. play already cleared ready, so a new prepare_left is all
    // that restarts the preparation.
    playing = -1;
    p.prepare_left = settings.prepare_seconds;
    sink->on_finish(p.id, clicked, completed);
  }
};

StubAdBackend::StubAdBackend(StubAdSettings settings, std::shared_ptr<HostPresenter> presenter)
    : state_(std::make_shared<State>()) {
  state_->settings = settings;
  state_->presenter = std::move(presenter);
}

StubAdBackend::~StubAdBackend() = default;

void StubAdBackend::initialise(std::string_view app_id, const std::vector<std::string>& placements,
                               std::shared_ptr<AdListener> sink) {
  State& s = *state_;
  s.sink = std::move(sink);
  // Like a network's cache, an ad already prepared stays ready when a new scene initialises
  // the network again.
  std::vector<State::Placement> kept;
  // Repeated ids are taken once: a, b, a gives two placements. One that was still preparing starts
  // its whole delay again, for example from 0.1 s left back to 0.5 s.
  for (const auto& id : placements) {
    if (std::any_of(kept.begin(), kept.end(), [&](const auto& p) { return p.id == id; })) continue;
    const State::Placement* old = s.find(id);
    kept.push_back(old && old->ready ? *old
                                     : State::Placement{id, false, s.settings.prepare_seconds});
  }
  s.placements = std::move(kept);
  // The old index means nothing in the rebuilt vector.
  s.playing = -1;
  s.sink->on_log("stub ad network started for app " + std::string(app_id) + " with " +
                 std::to_string(s.placements.size()) + " placements, answering " +
                 std::string(stub_ad_answer_name(s.settings.answer)));
  s.sink->on_initialised();
}

// While one ad plays, every placement is unavailable, even those that are ready.
bool StubAdBackend::is_ad_available(std::string_view placement) const {
  const State::Placement* p = state_->find(placement);
  return p && p->ready && state_->playing < 0;
}

bool StubAdBackend::play(std::string_view placement) {
  State& s = *state_;
  if (!s.sink) return false;
  State::Placement* p = s.find(placement);
  if (!p || !p->ready || s.playing >= 0) {
    s.sink->on_log("no ad ready for placement " + std::string(placement));
    return false;
  }
  if (s.settings.answer == StubAdAnswer::Fails) {
    // As a network whose creative will not load: the placement prepares again.
    p->ready = false;
    p->prepare_left = s.settings.prepare_seconds;
    s.sink->on_playable_change(p->id, false);
    s.sink->on_log("ad failed to play on placement " + p->id);
    return false;
  }
  p->ready = false;
  // The vector is contiguous, so the pointer's distance from the first element is the index.
  s.playing = static_cast<int>(p - s.placements.data());
  s.sink->on_playable_change(p->id, false);
  s.sink->on_creative(p->id, "stub-creative-" + std::to_string(++s.creatives));
  s.sink->on_start(p->id);
  if (s.presenter && s.presenter->interactive()) {
    // The callback holds the State weakly: the presenter may keep it without keeping the backend's
    // state alive.
    s.presenter->show_ad(p->id, s.settings.ad_seconds,
                         [weak = std::weak_ptr<State>(state_)](bool completed, bool clicked) {
                           if (auto self = weak.lock()) self->finish(completed, clicked);
                         });
  } else {
    s.play_left = s.settings.ad_seconds;
  }
  return true;
}

void StubAdBackend::tick(float unscaled_dt) {
  State& s = *state_;
  if (!s.sink) return;
  for (size_t i = 0; i < s.placements.size(); ++i) {
    State::Placement& p = s.placements[i];
    // A playing placement waits for finish to set its delay, so its next preparation never
    // overlaps its own ad.
    if (p.ready || static_cast<int>(i) == s.playing) continue;
    if (s.settings.answer == StubAdAnswer::NoAd) continue;
    p.prepare_left -= unscaled_dt;
    // With 0.5 s to prepare and ticks of 0.2 s, the third tick takes the rest below zero and makes
    // the ad ready.
    if (p.prepare_left <= 0.0f) {
      p.ready = true;
      s.sink->on_placement_prepared(p.id, "stub-bid-" + p.id);
      s.sink->on_playable_change(p.id, true);
    }
  }
  // After the preparations, so a placement that finishes now starts preparing next tick.
  const bool headless = !(s.presenter && s.presenter->interactive());
  if (s.playing >= 0 && headless) {
    s.play_left -= unscaled_dt;
    if (s.play_left <= 0.0f) s.finish(s.settings.completed, s.settings.clicked);
  }
}

StubAdNetworks::StubAdNetworks(StubAdSettings defaults, Answers answers,
                               std::shared_ptr<HostPresenter> presenter, MainThreadQueue& queue)
    : defaults_(defaults),
      answers_(std::move(answers)),
      presenter_(std::move(presenter)),
      queue_(queue) {}

StubAdNetworks::~StubAdNetworks() = default;

// Only the answer differs by name; the delays and the headless outcome come from the defaults.
StubAdSettings StubAdNetworks::settings_for(std::string_view name) const {
  StubAdSettings s = defaults_;
  if (auto it = answers_.find(name); it != answers_.end()) s.answer = it->second;
  return s;
}

// The settings are fixed when the name is first asked for. The pointer belongs to this object and
// stays valid as more networks are added, because the map holds each one through a unique_ptr.
AdSdk* StubAdNetworks::network(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = networks_.find(name);
  if (it == networks_.end()) {
    auto sdk = std::make_unique<AdSdk>(
        std::make_unique<StubAdBackend>(settings_for(name), presenter_), queue_);
    it = networks_.emplace(std::string(name), std::move(sdk)).first;
  }
  return it->second.get();
}

void StubAdNetworks::tick(float unscaled_dt) {
  for (auto& [name, sdk] : networks_) sdk->tick(unscaled_dt);
}

}  // namespace corvane
