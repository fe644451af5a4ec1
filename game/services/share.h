#pragma once
// Passes a share request to the host's separate tool class (Android only).
#include <string>

#include "engine/runtime/registry.h"

namespace corvane::game {

class Share : public Component {
  CORVANE_COMPONENT(Share)
 public:
  static void describe(ComponentDescriber<Share>& d);

  // Authored: content fields, in registration order.
  // Not used by the share call; kept for the scene.
  std::string title;
  std::string content;

  void share_game();
  void call_share();

 protected:
  void start() override;
  void on_destroy() override;

 private:
  static Routine go_to_portrait(Ref<Share> self);
};

}  // namespace corvane::game
