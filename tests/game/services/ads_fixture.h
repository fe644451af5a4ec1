#pragma once
// A world on the phone (headless, substitute host with stub ad networks), or on the desktop,
// for the ads and promotion components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/host/substitute_host.h"
#include "engine/services/services.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "support/test_world.h"

namespace corvane::game::testing {

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppServices::reset();
    Prefs::reset_fallback();
    process_state().dev_release = false;
    process_state().rate_us_open = false;
    process_state().links.rate_us.clear();
    process_state().links.more_games.clear();
    process_state().links.more_games_alt.clear();
  }
  void TearDown() override {
    AppServices::reset();
    process_state().dev_release = false;
  }

  // ads: what the stub networks answer ("vendi=none,*=has-ad"); empty is has-ad for all.
  void on_phone(std::string_view ads = {}, VideoOutcome video = VideoOutcome::CompleteNow) {
    services_ = std::make_unique<Services>(ServicesConfig{PlatformId::Android, true});
    AppServices::use(services_.get());
    HostSettings settings;
    settings.video = video;
    if (!ads.empty()) {
      EXPECT_EQ(parse_ad_answers(ads, settings), std::nullopt);
    }
    host_ = std::make_unique<SubstituteHost>(settings, nullptr);
    host_->set_delivery([this](std::string_view object, std::string_view message) {
      if (GameObject* o = world_->find(object)) world_->send(*o, Name(message));
    });
    AppServices::use_host(host_.get());
  }
  void on_desktop() {
    services_ = std::make_unique<Services>(ServicesConfig{PlatformId::Desktop, true});
    AppServices::use(services_.get());
  }

  // Frames with the host's clock running between them, as the app runs it.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world_.step();
      if (host_) host_->tick(corvane::testing::TestWorld::kFrame);
    }
  }
  void run_for(float seconds) {
    step(static_cast<int>(seconds / corvane::testing::TestWorld::kFrame) + 1);
  }

  // Log lines that start with the prefix, in order.
  std::vector<std::string> lines_starting(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& l : world_.log().lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  corvane::testing::TestWorld world_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<SubstituteHost> host_;
};

}  // namespace corvane::game::testing
