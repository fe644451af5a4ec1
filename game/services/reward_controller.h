#pragma once
// The main menu's shortcut for screen-state reports, and the reward canvas set-up. Kept across
// scene loads; a copy met on re-entering the scene removes itself.
#include <string_view>

#include "engine/runtime/registry.h"

namespace corvane {
class Canvas;
}

namespace corvane::game {

class RewardController : public Component {
  CORVANE_COMPONENT(RewardController)
 public:
  static void describe(ComponentDescriber<RewardController>& d);

  // Authored: content fields, in registration order.
  bool is_portrait = true;
  bool show_animation = true;
  bool delay_shows = true;
  bool show_native_icon = true;

  static inline Ref<RewardController> instance;

  // The panel name is not used.
  void change_panel_state(int32_t state, std::string_view reward_panel);

  // Whether the host offered rewarded videos when the canvases were chosen.
  bool is_reward() const { return is_reward_; }

 protected:
  void awake() override;
  void start() override;

 private:
  bool is_reward_ = false;
  // The active reward canvas.
  Ref<Canvas> current_canvas_;
};

}  // namespace corvane::game
