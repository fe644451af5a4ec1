/*
 * Looks for the share tool class at start and later calls its static share method with three
 * strings, the last ending in the rate-us link. The outcome of the search lives in
 * process_state().share, so call_share relies on start having run. share_game takes the longer
 * route: its routine turns the screen to portrait, runs call_share and then sets landscape.
 */
#include "game/services/share.h"

#include "engine/runtime/log.h"
#include "engine/services/host/host_bridge.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"

namespace corvane::game {

void Share::describe(ComponentDescriber<Share>& d) {
  d.field<&Share::title>("title").field<&Share::content>("content");
  d.op<&Share::share_game>("share_game").op<&Share::call_share>("CallShare");
}

void Share::start() {
  if (!AppServices::on_android()) return;
  HostBridge* host = AppServices::host();
  const std::string& tool = AppServices::settings().share_tool_class;
  // Without a host or the class, an empty name is stored, which call_share reads as nothing to
  // call.
  bool bound = host && host->has_tool_class(tool);
  process_state().share.tool_class = bound ? tool : std::string();
  log(bound ? "sharePluginClass is not null" : "sharePluginClass is null");
  process_state().share.has_player_class = host != nullptr;
  process_state().share.has_activity = host != nullptr;
}

void Share::on_destroy() {
  stop_routine("go_to_portrait"_n);
}

void Share::share_game() {
  if (!AppServices::on_android()) return;
  start_routine(go_to_portrait(Ref<Share>(this)), "go_to_portrait"_n);
}

Routine Share::go_to_portrait(Ref<Share> self) {
  co_await next_frame();
  // The component may be gone after the wait, so self is tested before its use.
  if (!self) co_return;
  AppServices::flags().orientation = ScreenOrientation::Portrait;
  self->call_share();
  // Portrait is held for three frames after the call.
  co_await wait_frames(3);
  AppServices::flags().orientation = ScreenOrientation::LandscapeLeft;
}

void Share::call_share() {
  log("share call start");
  HostBridge* host = AppServices::host();
  if (!process_state().share.tool_class.empty() && host) {
    host->call_static(process_state().share.tool_class, "share",
                      {"Corvane", "Real awesome game",
                       "Try this game as a challenge " + process_state().links.rate_us});
  }
  log("share call end");
}

CORVANE_REGISTER_COMPONENT(Share);

}  // namespace corvane::game
