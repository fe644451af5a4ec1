#pragma once
// A button that shows itself only for the sales channels it belongs to (privacy notice,
// support, age badge, language switch, log-off, more games, exit, reward test), and does its
// channel's action when clicked.
#include <cstdint>

#include "engine/runtime/registry.h"

namespace corvane {
class Button;
}

namespace corvane::game {

// The numbers are content values; 1 is not used.
enum class ChannelButtonKind : int32_t {
  Reward = 0,
  MoreGame = 2,
  Privacy = 3,
  Support = 4,
  Exit = 5,
  Age = 6,
  Language = 7,
  LogOff = 8,
};
constexpr auto enum_names(ChannelButtonKind) {
  using enum ChannelButtonKind;
  return std::to_array<EnumName<ChannelButtonKind>>({{Reward, "Reward"},
                                                     {MoreGame, "MoreGame"},
                                                     {Privacy, "Privacy"},
                                                     {Support, "Support"},
                                                     {Exit, "Exit"},
                                                     {Age, "Age"},
                                                     {Language, "Language"},
                                                     {LogOff, "LogOff"}});
}

class ChannelButton : public Component {
  CORVANE_COMPONENT_AS(ChannelButton, "ButtonMgr")
 public:
  static void describe(ComponentDescriber<ChannelButton>& d);

  // Authored: content fields, in registration order.
  ChannelButtonKind kind = ChannelButtonKind::Reward;

  // Whether a button of that kind shows on that channel (Reward and Age also ask the host).
  static bool shown_on(ChannelButtonKind kind, std::string_view channel);

  void click_reward();
  void exit();
  void click_privacy();
  void more_games();
  // "zh" <-> "en"; any other stored value becomes "zh".
  void change_language();
  // Deletes every saved key, back to Chinese, and reloads the scene.
  void log_off();
  // The click action attached at start.
  void on_clicked();

 protected:
  void awake() override;
  void start() override;

 private:
  void show_age_badge();
  Button* button_ = nullptr;
};

}  // namespace corvane::game
