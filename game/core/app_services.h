#pragma once
// The game's view of the application services and the host bridge. The application installs
// its own; without them (tests, tools) a headless desktop stand-in answers, with no host.
#include <string>
#include <string_view>

#include "engine/services/host/host_bridge.h"
#include "engine/services/host/host_presenter.h"
#include "engine/services/services.h"

namespace corvane::game {

// Game-side settings of the bridge, given by the application (command line or config).
struct BridgeSettings {
  // Host tool class that shares the game.
  std::string share_tool_class = "ShareTool";
  // Developer shortcut: the Delete key wipes the whole store. Off for players, because one
  // stray key would lose all their progress.
  bool delete_key_wipes_store = false;
  // The promotion server the menu asks for its more-games page; empty keeps the scene's.
  std::string promotion_server;
};

class AppServices {
 public:
  // Not owned; the caller keeps them alive while installed. nullptr goes back to the fallback
  // (services) or to no host at all.
  static void use(Services* services);
  static void use_host(HostBridge* host);
  // Where a person can answer host flows no host answers (a desktop window); null headless.
  static void use_presenter(HostPresenter* presenter);

  static Services& services();
  static HostBridge* host();
  static HostPresenter* presenter();
  static BridgeSettings& settings();

  static bool on_android() { return services().platform() == PlatformId::Android; }
  // The ad network SDKs of the host platform; null where there are none (no host).
  static AdNetworks* ad_networks() { return host() ? host()->ad_networks() : nullptr; }
  static bool open_url(std::string_view url) { return services().open_url(url); }
  static void quit() { services().quit(); }
  static AppFlags& flags() { return services().flags(); }

  // Tests: back to a fresh stand-in, no host, default settings.
  static void reset();
};

}  // namespace corvane::game
