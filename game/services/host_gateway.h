#pragma once
// The one game-side gateway to the host application. Every operation calls a host method of a
// fixed name when live (not in test mode, on Android); otherwise it answers from local values,
// so the whole game runs without a host.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/registry.h"
#include "game/services/host_screen.h"

namespace corvane {
class HostBridge;
class HostPresenter;
}  // namespace corvane

namespace corvane::game {

class HostGateway : public Component {
  CORVANE_COMPONENT_AS(HostGateway, "Constant")
 public:
  static void describe(ComponentDescriber<HostGateway>& d);

  // Authored: content fields, in registration order.
  bool test_mode = true;
  int32_t status = 0;
  bool ad_proj = true;
  bool reward = true;
  int32_t plan = 0;
  std::string channel = "xiaomi";
  int32_t age = 8;
  // Listeners of the pending rewarded video; the scene may add its own.
  std::vector<Binding> reward_event;

  // The live bridge component; reads null once its object is gone.
  static inline Ref<HostGateway> instance;
  // The live bridge; null, after one log line naming what was skipped, when there is none.
  static HostGateway* reach(std::string_view what);

  bool get_reward();
  std::string get_channel();
  int32_t get_age();
  int32_t get_status();
  bool get_ad_proj();
  int32_t get_plan();

  // On the desktop a window shows a stand-in video this long, which the player may close.
  static constexpr float kStandInVideoSeconds = 5.0f;

  // Only the latest request's completion stays pending. With no host, a desktop window plays
  // the stand-in video (closing it declines); headless, the video completes at once.
  void open_video(std::function<void()> call);
  bool stand_in_showing() const { return stand_in_showing_; }
  void change_state(int32_t num);
  void report_screen(HostScreen screen) { change_state(static_cast<int32_t>(screen)); }
  void show_tip(std::string_view s);
  void exit();
  void more_game();
  void click_ys();
  void click_age();
  void wuchu();
  void open_native_icon();
  void close_native_icon();

  // The host activity, or null when there is none.
  HostBridge* android_host() const;
  void call_host(std::string_view name);

  // Runs the pending completion (the host's "reward_success").
  void fire_reward_event();
  bool live() const;

 protected:
  void awake() override;

 private:
  void play_stand_in_video(HostPresenter& presenter);

  std::vector<std::function<void()>> reward_listeners_;
  bool stand_in_showing_ = false;
};

}  // namespace corvane::game
