/*
 * Holds the process-wide pointers to the services, host and presenter the application installed,
 * plus one settings object. Reads of the services use the installed pointer when there is one and
 * otherwise a fallback built on first use, whereas host and presenter simply read as null.
 */
#include "game/core/app_services.h"

#include <memory>

#include "engine/scenes/content_root.h"

namespace corvane::game {

namespace {
// Headless desktop, reading resources from the shipped content.
ServicesConfig fallback_config() {
  ServicesConfig config{PlatformId::Desktop, true};
  config.content_root = content_root();
  return config;
}

Services* g_services = nullptr;
HostBridge* g_host = nullptr;
HostPresenter* g_presenter = nullptr;

std::unique_ptr<Services>& fallback() {
  static std::unique_ptr<Services> s = std::make_unique<Services>(fallback_config());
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
void AppServices::use_presenter(HostPresenter* presenter) {
  g_presenter = presenter;
}
HostPresenter* AppServices::presenter() {
  return g_presenter;
}
BridgeSettings& AppServices::settings() {
  return bridge_settings();
}

void AppServices::reset() {
  g_services = nullptr;
  g_host = nullptr;
  g_presenter = nullptr;
  // The assignment destroys the previous fallback, so a reference that services() gave to it
  // earlier must not be used afterwards.
  fallback() = std::make_unique<Services>(fallback_config());
  bridge_settings() = BridgeSettings{};
}

}  // namespace corvane::game
