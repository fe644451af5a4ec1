/*
 * Decides at start whether a button is visible, then routes its clicks by kind. awake fetches the
 * Button, and start hides the object, attaches on_clicked and shows the object again only if the
 * host's answers allow it. Most actions go to the host gateway, while the language and log-off
 * actions change the saved preferences and the localization manager directly.
 */
#include "game/services/channel_button.h"

#include <string>

#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/world.h"
#include "engine/scenes/content.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/app_services.h"
#include "game/core/prefs.h"
#include "game/services/channels.h"
#include "game/services/host_gateway.h"
#include "game/services/localization_manager.h"

namespace corvane::game {

namespace {
constexpr std::string_view kAgePictures = "My/Textrues/";
constexpr int32_t kAdultAge = 17;
}  // namespace

void ChannelButton::describe(ComponentDescriber<ChannelButton>& d) {
  d.field<&ChannelButton::kind>("name");
  d.op<&ChannelButton::click_reward>("clickReward")
      .op<&ChannelButton::exit>("exit")
      .op<&ChannelButton::click_privacy>("clickYS")
      .op<&ChannelButton::more_games>("more")
      .op<&ChannelButton::change_language>("changeLang")
      .op<&ChannelButton::log_off>("LOGOFF")
      .op<&ChannelButton::on_clicked>("on_clicked");
}

bool ChannelButton::shown_on(ChannelButtonKind kind, std::string_view channel) {
  using K = ChannelButtonKind;
  switch (kind) {
    case K::Reward:
    case K::Exit:
      return true;
    case K::MoreGame:
      return channel == channels::oppo;
    case K::Privacy:
      // Tested by exclusion, so a channel name the game does not know also gets the privacy
      // button, whereas the kinds tested by equality stay hidden there.
      return channel != channels::none && channel != channels::overseas;
    case K::Support:
      return channel == channels::oppo || channel == channels::vivo || channel == channels::hwedu;
    case K::Age:
      return channel != channels::overseas && channel != channels::hwedu;
    case K::Language:
      return channel == channels::hw;
    case K::LogOff:
      return channel == channels::hwiaa;
  }
  return false;
}

void ChannelButton::awake() {
  button_ = game_object().get_component<Button>();
}

void ChannelButton::start() {
  // Hidden first, so each early return below leaves the button invisible, including the one for a
  // missing gateway.
  game_object().set_active(false);
  if (button_) {
    Binding click;
    click.target = Ref<GameObject>(&game_object());
    // Sent by name, so it has to match the "on_clicked" operation in describe.
    click.operation = "on_clicked"_n;
    button_->on_click.push_back(click);
  }
  HostGateway* bridge = HostGateway::reach("getChannel");
  if (!bridge) return;
  bool shown = false;
  // The reward button depends on the host's reward flag alone; shown_on, which answers true for
  // this kind, is not consulted.
  if (kind == ChannelButtonKind::Reward)
    shown = bridge->get_reward();
  else
    // A desktop has no sales channel: its players find the language switch in the settings.
    shown = shown_on(kind, bridge->get_channel()) ||
            (kind == ChannelButtonKind::Language && !AppServices::on_android());
  if (!shown) return;
  game_object().set_active(true);
  if (kind == ChannelButtonKind::Age) show_age_badge();
}

void ChannelButton::show_age_badge() {
  GameObject* img = game_object().find_child("img");
  GameObject* text = game_object().find_child("Text");
  HostGateway* bridge = HostGateway::reach("getAge");
  if (!bridge) return;
  const int32_t age = bridge->get_age();
  // Up to 17 the badge is a picture, above that it is the text. Age 17 hides the text and loads
  // "My/Textrues/17"; age 18, which the gateway reports in test mode, hides the picture and leaves
  // the text.
  if (age > kAdultAge) {
    if (img) img->set_active(false);
    return;
  }
  if (text) text->set_active(false);
  Image* image = img ? img->get_component<Image>() : nullptr;
  if (!image) return;
  std::string error;
  // The folder name is a content key and must keep this exact spelling. If the lookup fails, the
  // image keeps the sprite it had and the error is logged.
  auto picture =
      content_of(world()).get<Picture>(std::string(kAgePictures) + std::to_string(age), &error);
  if (picture)
    image->set_sprite(AssetRef<Picture>(picture));
  else
    log("ButtonMgr: no age picture: " + error);
}

void ChannelButton::on_clicked() {
  switch (kind) {
    case ChannelButtonKind::MoreGame:
      more_games();
      break;
    case ChannelButtonKind::Privacy:
      click_privacy();
      break;
    case ChannelButtonKind::Exit:
      exit();
      break;
    case ChannelButtonKind::Language:
      change_language();
      break;
    case ChannelButtonKind::LogOff:
      log_off();
      break;
    // These kinds have no click action here; the case labels are listed so that the switch covers
    // each kind.
    case ChannelButtonKind::Reward:
    case ChannelButtonKind::Support:
    case ChannelButtonKind::Age:
      break;
  }
}

void ChannelButton::click_reward() {
  if (HostGateway* bridge = HostGateway::reach("openVideo"))
    bridge->open_video([] { log("激励回调成功"); });
}

void ChannelButton::exit() {
  if (HostGateway* bridge = HostGateway::reach("exit")) bridge->exit();
}

void ChannelButton::click_privacy() {
  if (HostGateway* bridge = HostGateway::reach("clickYS")) bridge->click_ys();
}

void ChannelButton::more_games() {
  if (HostGateway* bridge = HostGateway::reach("moreGame")) bridge->more_game();
}

void ChannelButton::change_language() {
  const std::string now = Prefs::get_string(kLanguageKey);
  // Only a stored "zh" leads to "en"; an empty value, as after a first launch without a saved
  // language, leads to "zh".
  const std::string_view next = now == kChinese ? kEnglish : kChinese;
  Prefs::set_string(kLanguageKey, next);
  LocalizationManager::instance().set_language(next);
}

void ChannelButton::log_off() {
  // The wipe has to come before the language is written, or it would delete the new value too. The
  // scene is reloaded last, so its objects start again with the cleared preferences and Chinese
  // already set.
  Prefs::delete_all();
  Prefs::set_string(kLanguageKey, kChinese);
  LocalizationManager::instance().set_language(kChinese);
  SceneManager& scenes = world().system<SceneManager>();
  scenes.load_scene(scenes.active_scene_name());
}

CORVANE_REGISTER_COMPONENT(ChannelButton);

}  // namespace corvane::game
