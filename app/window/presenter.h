#pragma once
// The substitute host's flows on screen: a rewarded video is a countdown the player waits out
// or closes, tips are toasts, questions are Yes/No dialogs, and stub ads are overlays. Requests
// are kept here; HostOverlay draws them each frame with the immediate-mode GUI and turns the
// player's presses (or a countdown running out) into the answers the host waits for.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/vector.h"
#include "engine/services/host/host_presenter.h"
#include "engine/ui/ui_rect.h"

namespace corvane::app {

class WindowPresenter final : public HostPresenter {
 public:
  static constexpr float kToastSeconds = 2.0f;
  static constexpr float kToastFadeSeconds = 0.5f;
  // Older toasts make room once this many are up.
  static constexpr size_t kMaxToasts = 4;

  bool interactive() const override { return true; }
  void show_toast(std::string_view text) override;
  void show_video_countdown(float seconds, std::function<void(bool completed)> done) override;
  void show_confirm(std::string_view question, std::function<void(bool yes)> answer) override;
  void show_ad(std::string_view placement, float seconds,
               std::function<void(bool completed, bool clicked)> done) override;

  // Once per frame from on_gui: draws what is up and answers what the player pressed. Time is
  // unscaled, so countdowns and toasts run while the game is paused.
  void gui(float unscaled_dt);

  bool video_showing() const { return static_cast<bool>(video_.done); }
  bool ad_showing() const { return static_cast<bool>(ad_.done); }
  bool confirm_showing() const { return static_cast<bool>(confirm_.answer); }
  size_t toast_count() const { return toasts_.size(); }

  // Layout in Gui pixels (top-left origin) for a screen of that size.
  static UiRect panel_rect(Vec2 screen);
  // Ends a video or ad early.
  static UiRect close_button_rect(Vec2 screen);
  // The ad's "Visit" button: counts as a click on the ad, which plays on.
  static UiRect visit_button_rect(Vec2 screen);
  static UiRect yes_button_rect(Vec2 screen);
  static UiRect no_button_rect(Vec2 screen);

 private:
  struct Toast {
    std::string text;
    float left = 0;
  };
  struct Video {
    float left = 0;
    std::function<void(bool)> done;
  };
  struct Confirm {
    std::string question;
    std::function<void(bool)> answer;
  };
  struct Ad {
    std::string title;
    float left = 0;
    bool clicked = false;
    std::function<void(bool, bool)> done;
  };

  void video_gui(Vec2 screen, float dt);
  void ad_gui(Vec2 screen, float dt);
  void confirm_gui(Vec2 screen);
  void toasts_gui(Vec2 screen, float dt);
  // The seconds still to wait as text, without allocating.
  std::string_view countdown_text(std::string_view prefix, float left);

  Video video_;
  Ad ad_;
  Confirm confirm_;
  std::vector<Toast> toasts_;
  std::array<char, 64> text_{};
};

}  // namespace corvane::app
