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

namespace corvane {
class HostBridge;
}

namespace corvane::game {

class HostGateway : public Component {
  CORVANE_COMPONENT_AS(HostGateway, "Constant")
 public:
  static void describe(ComponentDescriber<HostGateway>& d);

  // The live bridge component; reads null once its object is gone.
  static inline Ref<HostGateway> instance;
  // The live bridge; null, after one log line naming what was skipped, when there is none.
  static HostGateway* reach(std::string_view what);

  bool isTest = true;
  int32_t nStatus = 0;
  bool bAdProj = true;
  bool bReward = true;
  int32_t nPlan = 0;
  std::string sChannel = "xiaomi";
  int32_t nAge = 8;
  // Listeners of the pending rewarded video; the scene may add its own.
  std::vector<Binding> rewardEvent;

  bool getReward();
  std::string getChannel();
  int32_t getAge();
  int32_t getStatus();
  bool getAdProj();
  int32_t getPlan();

  // Only the latest request's completion stays pending.
  void openVideo(std::function<void()> call);
  void changeState(int32_t num);
  void showTip(std::string_view s);
  void exit();
  void moreGame();
  void clickYS();
  void clickAge();
  void wuchu();
  void openNativeIcon();
  void closeNativeIcon();

  // The host activity, or null when there is none.
  HostBridge* getAndroidJo() const;
  void androidJni(std::string_view name);

  // Runs the pending completion (the host's "RewardSuccess").
  void fire_reward_event();
  bool live() const;

 protected:
  void awake() override;

 private:
  std::vector<std::function<void()>> reward_listeners_;
};

}  // namespace corvane::game
