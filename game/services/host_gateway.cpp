/*
 * Stands between the game and the Android host, and supplies answers of its own where there is no
 * host. Callers get the shared instance through reach, and live() decides whether a call goes to
 * the host. Queries store the host's answer in their field and return that field, so the last
 * answer remains when the host is not live. Rewarded videos keep their callback in
 * reward_listeners_ until fire_reward_event runs it.
 */
#include "game/services/host_gateway.h"

#include "engine/runtime/log.h"
#include "engine/services/host/host_bridge.h"
#include "engine/services/host/host_presenter.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"

namespace corvane::game {

namespace {
std::string shown(bool v) {
  return v ? "True" : "False";
}
std::string shown(int32_t v) {
  return std::to_string(v);
}
std::string shown(const std::string& v) {
  return v;
}
}  // namespace

void HostGateway::describe(ComponentDescriber<HostGateway>& d) {
  d.field<&HostGateway::test_mode>("isTest")
      .field<&HostGateway::status>("nStatus")
      .field<&HostGateway::ad_proj>("bAdProj")
      .field<&HostGateway::reward>("bReward")
      .field<&HostGateway::plan>("nPlan")
      .field<&HostGateway::channel>("sChannel")
      .field<&HostGateway::age>("nAge")
      .field<&HostGateway::reward_event>("rewardEvent");
  d.op<&HostGateway::get_reward>("getReward")
      .op<&HostGateway::get_channel>("getChannel")
      .op<&HostGateway::get_age>("getAge")
      .op<&HostGateway::get_status>("getStatus")
      .op<&HostGateway::get_ad_proj>("getAdProj")
      .op<&HostGateway::get_plan>("getPlan")
      .op<&HostGateway::change_state>("changeState")
      .op<&HostGateway::show_tip>("showTip")
      .op<&HostGateway::exit>("exit")
      .op<&HostGateway::more_game>("moreGame")
      .op<&HostGateway::click_ys>("clickYS")
      .op<&HostGateway::click_age>("clickAge")
      .op<&HostGateway::wuchu>("wuchu")
      .op<&HostGateway::open_native_icon>("openNativeIcon")
      .op<&HostGateway::close_native_icon>("closeNativeIcon");
}

// Returns null when there is no instance, after logging what was skipped, so callers must test the
// result before using it.
HostGateway* HostGateway::reach(std::string_view what) {
  if (HostGateway* live = instance.get()) return live;
  log("no Constant instance: " + std::string(what) + " skipped");
  return nullptr;
}

void HostGateway::awake() {
  log("Constant Start");
  // The first component to wake becomes the shared instance; a later one does not replace it while
  // the reference still holds.
  if (!instance) instance = Ref<HostGateway>(this);
}

bool HostGateway::live() const {
  // The host pointer is checked last and is part of the answer, which is why code behind live()
  // uses android_host() without another null check.
  return !test_mode && AppServices::on_android() && android_host();
}

HostBridge* HostGateway::android_host() const {
  return AppServices::host();
}

void HostGateway::call_host(std::string_view name) {
  if (HostBridge* host = android_host()) host->call_void(name);
}

// Each query logs the value held before it asks, then answers.
bool HostGateway::get_reward() {
  log("getReward：" + shown(reward));
  if (test_mode) return false;
  // Off the host the field keeps its authored or last fetched value, and that is what is returned.
  if (live()) reward = android_host()->call_bool("getReward");
  return reward;
}

std::string HostGateway::get_channel() {
  log("getChannel：" + shown(channel));
  // Test mode answers with a constant and leaves the field untouched; "none" is also the channel
  // that skips the advisory screen.
  if (test_mode) return "none";
  if (live()) channel = android_host()->call_string("getChannel");
  return channel;
}

int32_t HostGateway::get_age() {
  log("getAge：" + shown(age));
  if (test_mode) return 18;
  if (live()) age = android_host()->call_int("getAge");
  return age;
}

int32_t HostGateway::get_status() {
  log("getStatus" + shown(status));
  if (test_mode) return 0;
  if (live()) status = android_host()->call_int("getStatus");
  return status;
}

bool HostGateway::get_ad_proj() {
  log("getAdProj" + shown(ad_proj));
  if (test_mode) return false;
  if (live()) ad_proj = android_host()->call_bool("getAdProj");
  return ad_proj;
}

int32_t HostGateway::get_plan() {
  log("getPlan" + shown(plan));
  if (test_mode) return 0;
  if (live()) plan = android_host()->call_int("getPlan");
  return plan;
}

void HostGateway::open_video(std::function<void()> call) {
  log("openVideo");
  // One stand-in at a time: a press during it must not take over its reward.
  if (stand_in_showing_) {
    log("openVideo: a video is already showing");
    return;
  }
  // A new request drops the bindings and callback of the one before, even if that one was never
  // answered. An empty call adds nothing, so completion then has no listener to run.
  reward_event.clear();
  reward_listeners_.clear();
  if (call) reward_listeners_.push_back(std::move(call));
  if (!live()) {
    HostPresenter* presenter = AppServices::presenter();
    // Only an interactive desktop outside test mode shows the countdown. In test mode, without an
    // interactive presenter, or on Android without a host, the reward fires at once, before
    // open_video returns.
    if (!test_mode && !AppServices::on_android() && presenter && presenter->interactive()) {
      play_stand_in_video(*presenter);
      return;
    }
    fire_reward_event();
    return;
  }
  android_host()->call_void("openVideo");
}

// Off the phone the reward is still a choice: the player watches the stand-in to the end or
// closes it and goes without.
void HostGateway::play_stand_in_video(HostPresenter& presenter) {
  // Set before the presenter is called, so a callback that ran immediately would still leave the
  // flag false afterwards.
  stand_in_showing_ = true;
  presenter.show_video_countdown(kStandInVideoSeconds,
                                 [self = Ref<HostGateway>(this)](bool completed) {
                                   HostGateway* gateway = self.get();
                                   if (!gateway) return;
                                   // Cleared before the reward fires, because a completion that
                                   // opens the next video would otherwise be turned away as
                                   // already showing. It is also cleared when the video is closed
                                   // early, so the player can try again.
                                   gateway->stand_in_showing_ = false;
                                   if (!completed) {
                                     log("openVideo: the video was closed, no reward");
                                     return;
                                   }
                                   gateway->fire_reward_event();
                                 });
}

void HostGateway::fire_reward_event() {
  // Copies: a completion may itself ask for the next video and replace the listeners.
  std::vector<Binding> bound = reward_event;
  std::vector<std::function<void()>> listeners = reward_listeners_;
  // Bindings run before the callbacks given to open_video.
  for (const Binding& b : bound) b.fire();
  for (const auto& listener : listeners) listener();
}

void HostGateway::change_state(int32_t num) {
  log("changeState" + std::to_string(num));
  // The log line is written in every mode, but the number reaches the host only when it is live.
  if (live()) android_host()->call_void_int("changeState", num);
}

void HostGateway::show_tip(std::string_view s) {
  if (test_mode) return;
  log("showTip：" + std::string(s));
  if (live()) android_host()->call_void_string("showTip", s);
}

void HostGateway::exit() {
  log("exit");
  // Test mode quits the application itself; otherwise the decision is left to the host, and
  // without a live host the call only logs.
  if (test_mode) {
    AppServices::quit();
    return;
  }
  if (live()) call_host("exit");
}

void HostGateway::more_game() {
  log("moreGame");
  // Three outcomes: a live host handles it, a desktop outside test mode opens the web page, and
  // test mode or Android without a host does nothing more than log.
  if (live())
    call_host("moreGame");
  else if (!test_mode && !AppServices::on_android())
    AppServices::open_url(process_state().links.more_games_alt);  // no host: its web page
}

void HostGateway::click_ys() {
  if (test_mode) return;
  log("clickYS");
  if (live())
    call_host("clickYS");
  else if (!AppServices::on_android())
    AppServices::open_url(process_state().links.privacy);  // no host: the privacy page
}

void HostGateway::click_age() {
  log("clickAge");
  if (live()) call_host("clickAge");
}

void HostGateway::wuchu() {
  // live() is already false in test mode, so this early return only keeps the log quiet; the two
  // native icon calls below do the same.
  if (test_mode) return;
  log("wuchu");
  if (live()) call_host("wuchu");
}

void HostGateway::open_native_icon() {
  if (test_mode) return;
  log("openNativeIcon");
  if (live()) call_host("openNativeIcon");
}

void HostGateway::close_native_icon() {
  if (test_mode) return;
  log("closeNativeIcon");
  if (live()) call_host("closeNativeIcon");
}

CORVANE_REGISTER_COMPONENT(HostGateway);

}  // namespace corvane::game
