#pragma once
// An ad network that needs no network: ads get ready after a short delay, play as an overlay
// in a window or run out on their own headless, and fire every event a real network fires.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/host/ad_sdk.h"
#include "engine/services/host/host_presenter.h"

namespace corvane {

struct StubAdSettings {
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

}  // namespace corvane
