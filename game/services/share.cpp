/*
 * Splits a share request by platform: on Android a routine changes the orientation and calls the
 * host's tool class, while elsewhere the text goes to the clipboard and a timed note is drawn. On
 * Android start() has to run first, since it records the class name that call_share() needs. The
 * clipboard path sets the note and its end time, and on_gui() draws from those two until the time
 * has passed.
 */
#include "game/services/share.h"

#include <algorithm>

#include "engine/runtime/log.h"
#include "engine/runtime/time.h"
#include "engine/services/host/host_bridge.h"
#include "engine/services/url.h"
#include "engine/ui/gui.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/services/localization_manager.h"

namespace corvane::game {

void Share::describe(ComponentDescriber<Share>& d) {
  d.field<&Share::title>("title").field<&Share::content>("content");
  d.op<&Share::share_game>("share_game").op<&Share::call_share>("CallShare");
}

void Share::start() {
  if (!AppServices::on_android()) return;
  HostBridge* host = AppServices::host();
  const std::string& tool = AppServices::settings().share_tool_class;
  bool bound = host && host->has_tool_class(tool);
  // An empty name stands for "no tool": call_share() tests for it and then makes no host call.
  process_state().share.tool_class = bound ? tool : std::string();
  log(bound ? "sharePluginClass is not null" : "sharePluginClass is null");
  process_state().share.has_player_class = host != nullptr;
  process_state().share.has_activity = host != nullptr;
}

void Share::on_destroy() {
  // The name must match the one share_game() starts the routine under.
  stop_routine("go_to_portrait"_n);
}

namespace {
constexpr double kNoteSeconds = 3;
constexpr std::string_view kCopiedKey = "share_copied";
constexpr std::string_view kCopiedFallback = "Link copied to the clipboard";
}  // namespace

void Share::share_game() {
  if (!AppServices::on_android()) {
    copy_to_clipboard();
    return;
  }
  start_routine(go_to_portrait(Ref<Share>(this)), "go_to_portrait"_n);
}

std::string Share::share_text() {
  const std::string& link = process_state().links.rate_us;
  std::string page = link;
  if (!AppServices::on_android()) {
    // A link with no matching web page is kept as it is, so the text still ends in the stored
    // link.
    if (auto web = web_page_for(link, AppServices::services().store_pages())) page = *web;
  }
  return "Try this game as a challenge " + page;
}

void Share::copy_to_clipboard() {
  // A failed copy returns before the note is set, so the player is told of a copy only when one
  // was made.
  if (!AppServices::services().copy_to_clipboard(share_text())) return;
  copied_note_ =
      LocalizationManager::made()
          ? std::string(LocalizationManager::instance().text_or(kCopiedKey, kCopiedFallback))
          : std::string(kCopiedFallback);
  note_until_ = time().unscaled_time() + kNoteSeconds;
}

bool Share::showing_copied_note() const {
  return time().unscaled_time() < note_until_;
}

void Share::on_gui() {
  if (!showing_copied_note()) return;
  const Vec2 screen = Gui::screen_size();
  // Sizes are laid out for a height of 720 and scale with it, but never below half. At 1920 by
  // 1080 unit is 1.5, which gives a font size of 39 and a box 90 high; its width is the smaller of
  // 1728 and 930, so 930, starting at x = 495.
  const float unit = std::max(screen.y / 720.0f, 0.5f);
  GuiStyle style;
  style.font_size = static_cast<int>(26 * unit);
  style.text_color = {0.94f, 0.92f, 0.85f, 1};
  style.fill_color = {0.05f, 0.07f, 0.05f, 0.88f};
  const float w = std::min(screen.x * 0.9f, 620 * unit), h = 60 * unit;
  Gui::box({(screen.x - w) / 2, screen.y * 0.74f, w, h}, copied_note_, style);
}

// Portrait is set before the host is called, and the flag goes to landscape left three frames
// later. The check on self guards the member call after the first wait; after the second wait only
// AppServices is used, so the component is not needed any more.
Routine Share::go_to_portrait(Ref<Share> self) {
  co_await next_frame();
  if (!self) co_return;
  AppServices::flags().orientation = ScreenOrientation::Portrait;
  self->call_share();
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
