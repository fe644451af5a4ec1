#pragma once
// The kill-cam camera after the hit: it flies back to the player and, once there, ends the
// kill-cam and removes itself.
#include "engine/runtime/registry.h"

namespace corvane::game {

class KillCamReturn : public Component {
  CORVANE_COMPONENT_AS(KillCamReturn, "goBack_to_player")
 public:
  static void describe(ComponentDescriber<KillCamReturn>& d);

  static constexpr float kArriveDistance = 5;

  // Authored: content fields, in registration order.
  float speed = 300;  // units per second of scaled time

  void start_backing(Ref<GameObject> look_at);
  void finish_the_camera();

 protected:
  void start() override;
  void update() override;

 private:
  bool going_back_ = false;
  Ref<GameObject> target_;
  Ref<GameObject> player_;
};

}  // namespace corvane::game
