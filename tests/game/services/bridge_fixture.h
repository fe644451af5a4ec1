/*
 * Builds a HostGateway in a test world for one of three modes, with a fake host that records the
 * calls reaching it.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/services.h"
#include "fake_host.h"
#include "game/core/app_services.h"
#include "game/core/prefs.h"
#include "game/services/host_gateway.h"
#include "support/test_world.h"

namespace corvane::game::testing {

enum class BridgeMode { Test, OffAndroid, Live };

inline const char* mode_name(BridgeMode m) {
  return m == BridgeMode::Test ? "test" : m == BridgeMode::OffAndroid ? "off_android" : "live";
}

// A world with one HostGateway, on the platform the mode asks for.
class BridgeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppServices::reset();
    Prefs::reset_fallback();
  }
  // AppServices was given raw pointers to services_ and host_, so it lets go of them before they
  // are destroyed.
  void TearDown() override { AppServices::reset(); }

  HostGateway& make_bridge(BridgeMode mode) {
    // Test mode runs on Android too, so only the test_mode flag set below tells it apart from
    // Live.
    bool android = mode != BridgeMode::OffAndroid;
    services_ = std::make_unique<Services>(
        ServicesConfig{android ? PlatformId::Android : PlatformId::Desktop, true});
    AppServices::use(services_.get());
    AppServices::use_host(&host_);
    GameObject& o = world_->create_object("Constant");
    auto* c = o.add_component<HostGateway>();
    c->test_mode = mode == BridgeMode::Test;
    return *c;
  }

  corvane::testing::TestWorld world_;
  FakeHost host_;
  std::unique_ptr<Services> services_;
};

}  // namespace corvane::game::testing
