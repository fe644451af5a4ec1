/*
 * Passes the game's requests to the Android host and keeps the last answers. Under isTest the
 * queries return fixed values; with a live host they ask it and store the reply, and otherwise
 * they return the value already held. A rewarded video takes two steps: openVideo registers the
 * completion, and RewardNode::RewardSuccess later runs it through fire_reward_event. Without a
 * live host openVideo runs it at once.
 */
#include "game/services/Constant.h"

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

void Constant::describe(ComponentDescriber<Constant>& d) {
  d.field<&Constant::isTest>("isTest")
      .field<&Constant::nStatus>("nStatus")
      .field<&Constant::bAdProj>("bAdProj")
      .field<&Constant::bReward>("bReward")
      .field<&Constant::nPlan>("nPlan")
      .field<&Constant::sChannel>("sChannel")
      .field<&Constant::nAge>("nAge")
      .field<&Constant::rewardEvent>("rewardEvent");
  d.op<&Constant::getReward>("getReward")
      .op<&Constant::getChannel>("getChannel")
      .op<&Constant::getAge>("getAge")
      .op<&Constant::getStatus>("getStatus")
      .op<&Constant::getAdProj>("getAdProj")
      .op<&Constant::getPlan>("getPlan")
      .op<&Constant::changeState>("changeState")
      .op<&Constant::showTip>("showTip")
      .op<&Constant::exit>("exit")
      .op<&Constant::moreGame>("moreGame")
      .op<&Constant::clickYS>("clickYS")
      .op<&Constant::clickAge>("clickAge")
      .op<&Constant::wuchu>("wuchu")
      .op<&Constant::openNativeIcon>("openNativeIcon")
      .op<&Constant::closeNativeIcon>("closeNativeIcon");
}

// Returns null after logging the skipped request, so callers have to test the result.
Constant* Constant::reach(std::string_view what) {
  if (Constant* live = instance.get()) return live;
  log("no Constant instance: " + std::string(what) + " skipped");
  return nullptr;
}

void Constant::awake() {
  log("Constant Start");
  // The first instance to wake keeps the place, and a later one does not replace it while it is
  // there.
  if (!instance) instance = Ref<Constant>(this);
}

// The methods below use getAndroidJo() without a null test once this returns true, so the host
// check has to stay part of the condition.
bool Constant::live() const {
  return !isTest && AppServices::on_android() && getAndroidJo();
}

HostBridge* Constant::getAndroidJo() const {
  return AppServices::host();
}

// Tests for the host itself, so it does nothing where the platform has none.
void Constant::androidJni(std::string_view name) {
  if (HostBridge* host = getAndroidJo()) host->call_void(name);
}

// Each query logs the value held before it asks, then answers.
bool Constant::getReward() {
  log("getReward：" + shown(bReward));
  // Test mode answers before the field is touched, so bReward keeps its held value.
  if (isTest) return false;
  if (live()) bReward = getAndroidJo()->call_bool("getReward");
  return bReward;
}

std::string Constant::getChannel() {
  log("getChannel：" + shown(sChannel));
  if (isTest) return "none";
  // The reply replaces the held value, which later calls return if the host is no longer live.
  if (live()) sChannel = getAndroidJo()->call_string("getChannel");
  return sChannel;
}

int32_t Constant::getAge() {
  log("getAge：" + shown(nAge));
  if (isTest) return 18;
  if (live()) nAge = getAndroidJo()->call_int("getAge");
  return nAge;
}

int32_t Constant::getStatus() {
  log("getStatus" + shown(nStatus));
  if (isTest) return 0;
  if (live()) nStatus = getAndroidJo()->call_int("getStatus");
  return nStatus;
}

bool Constant::getAdProj() {
  log("getAdProj" + shown(bAdProj));
  if (isTest) return false;
  if (live()) bAdProj = getAndroidJo()->call_bool("getAdProj");
  return bAdProj;
}

int32_t Constant::getPlan() {
  log("getPlan" + shown(nPlan));
  if (isTest) return 0;
  if (live()) nPlan = getAndroidJo()->call_int("getPlan");
  return nPlan;
}

void Constant::openVideo(std::function<void()> call) {
  log("openVideo");
  // Each video starts with empty lists, so its reward does not run completions registered for an
  // earlier one. This also removes whatever rewardEvent held before the call.
  rewardEvent.clear();
  reward_listeners_.clear();
  // An empty function is left out because calling one throws std::bad_function_call.
  if (call) reward_listeners_.push_back(std::move(call));
  // Here the completion runs before openVideo returns, so callers must have their state ready
  // before the call.
  if (!live()) {
    fire_reward_event();
    return;
  }
  getAndroidJo()->call_void("openVideo");
}

// Runs the bindings first and then the listeners. Neither list is emptied, so a second reward
// message before the next openVideo runs them again, and a completion that must act once has to
// guard itself.
void Constant::fire_reward_event() {
  // Copies: a completion may itself ask for the next video and replace the listeners.
  std::vector<Binding> bound = rewardEvent;
  std::vector<std::function<void()>> listeners = reward_listeners_;
  for (const Binding& b : bound) b.fire();
  for (const auto& listener : listeners) listener();
}

void Constant::changeState(int32_t num) {
  log("changeState" + std::to_string(num));
  if (live()) getAndroidJo()->call_void_int("changeState", num);
}

void Constant::showTip(std::string_view s) {
  if (isTest) return;
  log("showTip：" + std::string(s));
  if (live()) getAndroidJo()->call_void_string("showTip", s);
}

// Test mode quits the application directly, a live host is asked to do it, and elsewhere only the
// log line is written.
void Constant::exit() {
  log("exit");
  if (isTest) {
    AppServices::quit();
    return;
  }
  if (live()) androidJni("exit");
}

// Still logs in test mode, unlike clickYS or showTip; live() then holds back the host call.
void Constant::moreGame() {
  log("moreGame");
  if (live()) androidJni("moreGame");
}

void Constant::clickYS() {
  if (isTest) return;
  log("clickYS");
  if (live()) androidJni("clickYS");
}

void Constant::clickAge() {
  log("clickAge");
  if (live()) androidJni("clickAge");
}

void Constant::wuchu() {
  if (isTest) return;
  log("wuchu");
  if (live()) androidJni("wuchu");
}

void Constant::openNativeIcon() {
  if (isTest) return;
  log("openNativeIcon");
  if (live()) androidJni("openNativeIcon");
}

void Constant::closeNativeIcon() {
  if (isTest) return;
  log("closeNativeIcon");
  if (live()) androidJni("closeNativeIcon");
}

CORVANE_REGISTER_COMPONENT(Constant);

}  // namespace corvane::game
