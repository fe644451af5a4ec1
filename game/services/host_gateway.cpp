#include "game/services/host_gateway.h"

#include "engine/runtime/log.h"
#include "engine/services/host/host_bridge.h"
#include "game/core/app_services.h"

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
  d.field<&HostGateway::isTest>("isTest")
      .field<&HostGateway::nStatus>("nStatus")
      .field<&HostGateway::bAdProj>("bAdProj")
      .field<&HostGateway::bReward>("bReward")
      .field<&HostGateway::nPlan>("nPlan")
      .field<&HostGateway::sChannel>("sChannel")
      .field<&HostGateway::nAge>("nAge")
      .field<&HostGateway::rewardEvent>("rewardEvent");
  d.op<&HostGateway::getReward>("getReward")
      .op<&HostGateway::getChannel>("getChannel")
      .op<&HostGateway::getAge>("getAge")
      .op<&HostGateway::getStatus>("getStatus")
      .op<&HostGateway::getAdProj>("getAdProj")
      .op<&HostGateway::getPlan>("getPlan")
      .op<&HostGateway::changeState>("changeState")
      .op<&HostGateway::showTip>("showTip")
      .op<&HostGateway::exit>("exit")
      .op<&HostGateway::moreGame>("moreGame")
      .op<&HostGateway::clickYS>("clickYS")
      .op<&HostGateway::clickAge>("clickAge")
      .op<&HostGateway::wuchu>("wuchu")
      .op<&HostGateway::openNativeIcon>("openNativeIcon")
      .op<&HostGateway::closeNativeIcon>("closeNativeIcon");
}

HostGateway* HostGateway::reach(std::string_view what) {
  if (HostGateway* live = instance.get()) return live;
  log("no Constant instance: " + std::string(what) + " skipped");
  return nullptr;
}

void HostGateway::awake() {
  log("Constant Start");
  if (!instance) instance = Ref<HostGateway>(this);
}

bool HostGateway::live() const {
  return !isTest && AppServices::on_android() && getAndroidJo();
}

HostBridge* HostGateway::getAndroidJo() const {
  return AppServices::host();
}

void HostGateway::androidJni(std::string_view name) {
  if (HostBridge* host = getAndroidJo()) host->call_void(name);
}

// Each query logs the value held before it asks, then answers.
bool HostGateway::getReward() {
  log("getReward：" + shown(bReward));
  if (isTest) return false;
  if (live()) bReward = getAndroidJo()->call_bool("getReward");
  return bReward;
}

std::string HostGateway::getChannel() {
  log("getChannel：" + shown(sChannel));
  if (isTest) return "none";
  if (live()) sChannel = getAndroidJo()->call_string("getChannel");
  return sChannel;
}

int32_t HostGateway::getAge() {
  log("getAge：" + shown(nAge));
  if (isTest) return 18;
  if (live()) nAge = getAndroidJo()->call_int("getAge");
  return nAge;
}

int32_t HostGateway::getStatus() {
  log("getStatus" + shown(nStatus));
  if (isTest) return 0;
  if (live()) nStatus = getAndroidJo()->call_int("getStatus");
  return nStatus;
}

bool HostGateway::getAdProj() {
  log("getAdProj" + shown(bAdProj));
  if (isTest) return false;
  if (live()) bAdProj = getAndroidJo()->call_bool("getAdProj");
  return bAdProj;
}

int32_t HostGateway::getPlan() {
  log("getPlan" + shown(nPlan));
  if (isTest) return 0;
  if (live()) nPlan = getAndroidJo()->call_int("getPlan");
  return nPlan;
}

void HostGateway::openVideo(std::function<void()> call) {
  log("openVideo");
  rewardEvent.clear();
  reward_listeners_.clear();
  if (call) reward_listeners_.push_back(std::move(call));
  if (!live()) {
    fire_reward_event();
    return;
  }
  getAndroidJo()->call_void("openVideo");
}

void HostGateway::fire_reward_event() {
  // Copies: a completion may itself ask for the next video and replace the listeners.
  std::vector<Binding> bound = rewardEvent;
  std::vector<std::function<void()>> listeners = reward_listeners_;
  for (const Binding& b : bound) b.fire();
  for (const auto& listener : listeners) listener();
}

void HostGateway::changeState(int32_t num) {
  log("changeState" + std::to_string(num));
  if (live()) getAndroidJo()->call_void_int("changeState", num);
}

void HostGateway::showTip(std::string_view s) {
  if (isTest) return;
  log("showTip：" + std::string(s));
  if (live()) getAndroidJo()->call_void_string("showTip", s);
}

void HostGateway::exit() {
  log("exit");
  if (isTest) {
    AppServices::quit();
    return;
  }
  if (live()) androidJni("exit");
}

void HostGateway::moreGame() {
  log("moreGame");
  if (live()) androidJni("moreGame");
}

void HostGateway::clickYS() {
  if (isTest) return;
  log("clickYS");
  if (live()) androidJni("clickYS");
}

void HostGateway::clickAge() {
  log("clickAge");
  if (live()) androidJni("clickAge");
}

void HostGateway::wuchu() {
  if (isTest) return;
  log("wuchu");
  if (live()) androidJni("wuchu");
}

void HostGateway::openNativeIcon() {
  if (isTest) return;
  log("openNativeIcon");
  if (live()) androidJni("openNativeIcon");
}

void HostGateway::closeNativeIcon() {
  if (isTest) return;
  log("closeNativeIcon");
  if (live()) androidJni("closeNativeIcon");
}

CORVANE_REGISTER_COMPONENT(HostGateway);

}  // namespace corvane::game
