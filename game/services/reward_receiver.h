#pragma once
// Receives the host's video-finished message and fires the pending reward. Its object is kept
// across scene loads; a copy met on re-entering the scene removes itself.
#include "engine/runtime/registry.h"

namespace corvane::game {

class RewardReceiver : public Component {
  CORVANE_COMPONENT_AS(RewardReceiver, "RewardNode")
 public:
  static void describe(ComponentDescriber<RewardReceiver>& d);

  void reward_success();

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  static inline Ref<RewardReceiver> first_;
};

}  // namespace corvane::game
