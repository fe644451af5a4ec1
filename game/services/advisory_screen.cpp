/*
 * Decides at start how the game reaches the main menu. The channel from the host gateway first
 * settles the language, then whether the advisory picture appears. Both branches end in
 * load_main_menu, called directly or by a delayed message.
 */
#include "game/services/advisory_screen.h"

#include <string>

#include "engine/runtime/world.h"
#include "engine/scenes/scene_manager.h"
#include "game/core/names.h"
#include "game/core/prefs.h"
#include "game/core/ui_helpers.h"
#include "game/services/channels.h"
#include "game/services/host_gateway.h"
#include "game/services/localization_manager.h"

namespace corvane::game {

void AdvisoryScreen::describe(ComponentDescriber<AdvisoryScreen>& d) {
  d.field<&AdvisoryScreen::health>("health");
  d.op<&AdvisoryScreen::load_main_menu>("load_main_menu");
}

bool AdvisoryScreen::skips_advisory(std::string_view channel) {
  return channel == channels::none || channel == channels::overseas || channel == channels::hwedu;
}

void AdvisoryScreen::start() {
  HostGateway* bridge = HostGateway::reach("getChannel");
  // With no gateway the channel counts as "none", which skips the advisory, so the menu is still
  // reached.
  const std::string channel = bridge ? bridge->get_channel() : std::string(channels::none);
  // On android every launch resets the language to the channel's; a desktop keeps the choice.
  if (const auto language = LocalizationManager::launch_language(channel)) {
    Prefs::set_string(kLanguageKey, *language);
    LocalizationManager::instance().set_language(*language);
  } else {
    LocalizationManager::instance();
  }
  if (skips_advisory(channel)) {
    ui::set_shown(health, false);
    load_main_menu();
    return;
  }
  ui::set_shown(health, true);
  // The delayed call goes by name, so it must match the operation registered in describe.
  invoke("load_main_menu"_n, kShowSeconds);
}

void AdvisoryScreen::load_main_menu() {
  // The load runs in the background; the member keeps its handle for operation().
  loading_ = world().system<SceneManager>().load_scene_async(scene_names::main_menu);
}

CORVANE_REGISTER_COMPONENT(AdvisoryScreen);

}  // namespace corvane::game
