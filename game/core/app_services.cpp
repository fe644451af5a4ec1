#include "game/core/app_services.h"

#include <memory>

namespace corvane::game {

namespace {
Services* g_services = nullptr;
HostBridge* g_host = nullptr;

std::unique_ptr<Services>& fallback() {
  static std::unique_ptr<Services> s =
      std::make_unique<Services>(ServicesConfig{PlatformId::Desktop, true});
  return s;
}

BridgeSettings& bridge_settings() {
  static BridgeSettings s;
  return s;
}
}  // namespace

void AppServices::use(Services* services) {
  g_services = services;
}
void AppServices::use_host(HostBridge* host) {
  g_host = host;
}
Services& AppServices::services() {
  return g_services ? *g_services : *fallback();
}
HostBridge* AppServices::host() {
  return g_host;
}
BridgeSettings& AppServices::settings() {
  return bridge_settings();
}

void AppServices::reset() {
  g_services = nullptr;
  g_host = nullptr;
  fallback() = std::make_unique<Services>(ServicesConfig{PlatformId::Desktop, true});
  bridge_settings() = BridgeSettings{};
}

}  // namespace corvane::game
