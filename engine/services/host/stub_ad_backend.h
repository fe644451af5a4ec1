#pragma once
// An ad network that needs no network: ads get ready after a short delay, play as an overlay
// in a window or run out on their own headless, and fire every event a real network fires.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/host/ad_sdk.h"
#include "engine/services/host/host_presenter.h"

namespace corvane {

// What a stub network answers when asked for an ad.
enum class StubAdAnswer {
  HasAd,  // ready after prepare_seconds, and plays
  NoAd,   // never has an ad ready
  Fails,  // reports an ad ready, but playing it fails
};

// "has-ad", "none" or "fails".
std::optional<StubAdAnswer> parse_stub_ad_answer(std::string_view text);
std::string_view stub_ad_answer_name(StubAdAnswer answer);

struct StubAdSettings {
  StubAdAnswer answer = StubAdAnswer::HasAd;
  // Until a placement has an ad ready, at start and again after each play.
  float prepare_seconds = 0.5f;
  // How long a headless ad plays, and its outcome.
  float ad_seconds = 2.0f;
  bool completed = true;
  bool clicked = false;
};

class StubAdBackend final : public AdBackend {
 public:
  // Without a presenter, or with one nobody can answer, ads run headless.
  explicit StubAdBackend(StubAdSettings settings = {},
                         std::shared_ptr<HostPresenter> presenter = nullptr);
  ~StubAdBackend() override;

  void initialise(std::string_view app_id, const std::vector<std::string>& placements,
                  std::shared_ptr<AdListener> sink) override;
  bool is_ad_available(std::string_view placement) const override;
  bool play(std::string_view placement) override;
  void tick(float unscaled_dt) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// One stub network per name, made on first ask, each with its own answer: the substitute
// host's stand-in for the ad SDKs a phone build carries.
class StubAdNetworks final : public AdNetworks {
 public:
  using Answers = std::map<std::string, StubAdAnswer, std::less<>>;

  // Networks not named in `answers` answer as `defaults` says.
  StubAdNetworks(StubAdSettings defaults, Answers answers,
                 std::shared_ptr<HostPresenter> presenter = nullptr,
                 MainThreadQueue& queue = MainThreadQueue::instance());
  ~StubAdNetworks() override;

  AdSdk* network(std::string_view name) override;
  StubAdSettings settings_for(std::string_view name) const;
  // Between frames, with unscaled time.
  void tick(float unscaled_dt);

 private:
  StubAdSettings defaults_;
  Answers answers_;
  std::shared_ptr<HostPresenter> presenter_;
  MainThreadQueue& queue_;
  std::map<std::string, std::unique_ptr<AdSdk>, std::less<>> networks_;
};

}  // namespace corvane
