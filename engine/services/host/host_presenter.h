#pragma once
// How host flows reach the player. The window front end draws overlays, toasts and dialogs;
// the headless presenter writes log lines.
#include <functional>
#include <string_view>

namespace corvane {

class HostPresenter {
 public:
  virtual ~HostPresenter() = default;
  // True when a person can answer. Otherwise the host answers from its settings.
  virtual bool interactive() const = 0;
  virtual void show_toast(std::string_view text) = 0;
  // A countdown the player lets run out and finishes (true) or closes early (false).
  virtual void show_video_countdown(float seconds, std::function<void(bool completed)> done) = 0;
  virtual void show_confirm(std::string_view question, std::function<void(bool yes)> answer) = 0;
  // An ad overlay for the stub ad network.
  virtual void show_ad(std::string_view placement, float seconds,
                       std::function<void(bool completed, bool clicked)> done) = 0;
};

// Logs every request. Nobody can answer, so countdowns, dialogs and ads are declined at once.
class HeadlessPresenter final : public HostPresenter {
 public:
  bool interactive() const override { return false; }
  void show_toast(std::string_view text) override;
  void show_video_countdown(float seconds, std::function<void(bool completed)> done) override;
  void show_confirm(std::string_view question, std::function<void(bool yes)> answer) override;
  void show_ad(std::string_view placement, float seconds,
               std::function<void(bool completed, bool clicked)> done) override;
};

}  // namespace corvane
