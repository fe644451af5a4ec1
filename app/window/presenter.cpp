/*
 * Draws toasts and three kinds of panel (confirm, ad, rewarded video) over the game. A show call
 * stores what to draw along with the caller's callback; gui, run once a frame, draws it, counts it
 * down and answers through that callback. A set callback is what marks a panel as up, so finish
 * empties the slot as it answers. One panel is drawn at a time, confirm before ad before video,
 * and the clock of a covered one stands still, while toasts keep running.
 */
#include "app/window/presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/gui.h"
#include "game/services/localization_manager.h"

namespace corvane::app {

namespace {

constexpr float kPanelWidth = 480, kPanelHeight = 200;
constexpr float kButtonWidth = 140, kButtonHeight = 44;
constexpr float kToastWidth = 560, kToastHeight = 36;

GuiStyle title_style() {
  GuiStyle s;
  s.font_size = 22;
  return s;
}

GuiStyle body_style() {
  GuiStyle s;
  s.font_size = 18;
  return s;
}

GuiStyle panel_style() {
  GuiStyle s;
  s.fill_color = {0.12f, 0.12f, 0.16f, 0.95f};
  return s;
}

// The player's language where the text table has the line; English before it is made.
std::string_view shown(std::string_view key, std::string_view english) {
  if (!game::LocalizationManager::made()) return english;
  return game::LocalizationManager::instance().text_or(key, english);
}

// Has to be drawn before the panel, or it would darken that too.
void dim(Vec2 screen) {
  GuiStyle s;
  s.fill_color = {0.0f, 0.0f, 0.0f, 0.55f};
  Gui::box({0, 0, screen.x, screen.y}, {}, s);
}

// Hands the callback over before running it, so a callback that asks again finds room.
template <class F, class... Args>
void finish(F& slot, Args... args) {
  F done = std::move(slot);
  // A moved-from std::function may still hold something; only this assignment surely marks the
  // panel as gone.
  slot = nullptr;
  done(args...);
}

}  // namespace

// Centred, with at least 20 left free on each side: a 1280 x 720 screen gives x 400, y 260, width
// 480, and a screen 400 wide gives width 360. The height does not shrink.
UiRect WindowPresenter::panel_rect(Vec2 screen) {
  const float w = std::min(kPanelWidth, screen.x - 40);
  return {(screen.x - w) * 0.5f, (screen.y - kPanelHeight) * 0.5f, w, kPanelHeight};
}

UiRect WindowPresenter::close_button_rect(Vec2 screen) {
  const UiRect p = panel_rect(screen);
  return {p.center().x - kButtonWidth * 0.5f, p.y + p.height - kButtonHeight - 12, kButtonWidth,
          kButtonHeight};
}

// Fits between the ad's countdown, which ends 80 below the panel's top, and the close button,
// which starts at 144: this one spans 88 to 132.
UiRect WindowPresenter::visit_button_rect(Vec2 screen) {
  const UiRect p = panel_rect(screen);
  return {p.center().x - kButtonWidth * 0.5f, p.y + 88, kButtonWidth, kButtonHeight};
}

// Yes and No stand 10 to either side of the panel's middle. With the middle at 640, Yes spans 490
// to 630 and No 650 to 790.
UiRect WindowPresenter::yes_button_rect(Vec2 screen) {
  UiRect r = close_button_rect(screen);
  r.x = panel_rect(screen).center().x - kButtonWidth - 10;
  return r;
}

UiRect WindowPresenter::no_button_rect(Vec2 screen) {
  UiRect r = close_button_rect(screen);
  r.x = panel_rect(screen).center().x + 10;
  return r;
}

void WindowPresenter::show_toast(std::string_view text) {
  // The front is the oldest toast, the order toasts_gui relies on when it stacks them.
  if (toasts_.size() >= kMaxToasts) toasts_.erase(toasts_.begin());
  toasts_.push_back({std::string(text), kToastSeconds});
}

// One of each kind is up at a time; a second request while one is up cannot be answered by
// the player, so it is declined at once rather than silently dropped.
void WindowPresenter::show_video_countdown(float seconds, std::function<void(bool)> done) {
  if (!done) return;
  if (video_.done) {
    // Runs inside this call, so the caller must be ready for its answer before
    // show_video_countdown returns.
    done(false);
    return;
  }
  // A time of zero or less is not answered here: the video completes with true at the next gui
  // call that reaches it.
  video_.left = std::max(seconds, 0.0f);
  video_.done = std::move(done);
}

void WindowPresenter::show_confirm(std::string_view question, std::function<void(bool)> answer) {
  if (!answer) return;
  if (confirm_.answer) {
    answer(false);
    return;
  }
  // Copied, because the question is drawn for many frames and the caller's text may be gone by
  // then.
  confirm_.question.assign(question);
  confirm_.answer = std::move(answer);
}

void WindowPresenter::show_ad(std::string_view placement, float seconds,
                              std::function<void(bool, bool)> done) {
  if (!done) return;
  if (ad_.done) {
    done(false, false);
    return;
  }
  ad_.title = "Ad: ";
  ad_.title += placement;
  ad_.left = std::max(seconds, 0.0f);
  // The slot is reused, so a Visit press on the previous ad must not count for this one.
  ad_.clicked = false;
  ad_.done = std::move(done);
}

void WindowPresenter::gui(float unscaled_dt) {
  const Vec2 screen = Gui::screen_size();
  // A negative step would lengthen the countdowns.
  const float dt = std::max(unscaled_dt, 0.0f);
  // Only the topmost panel takes presses (their buttons share a row); one under it waits.
  if (confirm_.answer) {
    confirm_gui(screen);
  } else if (ad_.done) {
    ad_gui(screen, dt);
  } else if (video_.done) {
    video_gui(screen, dt);
  }
  toasts_gui(screen, dt);
}

// Rounds up, so 2.1 s left reads 3 and a panel still up never reads 0. The view points into text_
// and holds until the next call. snprintf returns the length it wanted, hence the clamp to what
// fits, or to 0 on an error.
std::string_view WindowPresenter::countdown_text(std::string_view prefix, float left) {
  const int seconds = static_cast<int>(std::ceil(std::max(left, 0.0f)));
  const int n = std::snprintf(text_.data(), text_.size(), "%.*s %d s",
                              static_cast<int>(prefix.size()), prefix.data(), seconds);
  return {text_.data(), static_cast<size_t>(std::clamp(n, 0, int(text_.size()) - 1))};
}

void WindowPresenter::video_gui(Vec2 screen, float dt) {
  video_.left -= dt;
  // Checked before the buttons, so a Close press in the frame the time runs out cannot cost the
  // reward. The return matters: the callback may already have put up another video.
  if (video_.left <= 0) {
    finish(video_.done, true);
    return;
  }
  dim(screen);
  const UiRect p = panel_rect(screen);
  Gui::box(p, {}, panel_style());
  Gui::label({p.x, p.y + 12, p.width, 36}, shown("stand_in_video", "Rewarded video"),
             title_style());
  Gui::label({p.x, p.y + 52, p.width, 32},
             countdown_text(shown("stand_in_reward_in", "Reward in"), video_.left), body_style());
  if (Gui::button(close_button_rect(screen), shown("common_close", "Close"), body_style()))
    finish(video_.done, false);
}

void WindowPresenter::ad_gui(Vec2 screen, float dt) {
  ad_.left -= dt;
  if (ad_.left <= 0) {
    finish(ad_.done, true, ad_.clicked);
    return;
  }
  dim(screen);
  const UiRect p = panel_rect(screen);
  Gui::box(p, {}, panel_style());
  Gui::label({p.x, p.y + 12, p.width, 36}, ad_.title, title_style());
  Gui::label({p.x, p.y + 48, p.width, 32},
             countdown_text(shown("stand_in_ends_in", "Ends in"), ad_.left), body_style());
  // Visit only sets a mark and the ad stays up; closing it afterwards answers done(false, true).
  if (Gui::button(visit_button_rect(screen), shown("stand_in_visit", "Visit"), body_style()))
    ad_.clicked = true;
  if (Gui::button(close_button_rect(screen), shown("common_close", "Close"), body_style())) {
    finish(ad_.done, false, ad_.clicked);
  }
}

void WindowPresenter::confirm_gui(Vec2 screen) {
  dim(screen);
  const UiRect p = panel_rect(screen);
  Gui::box(p, {}, panel_style());
  Gui::label({p.x + 16, p.y + 16, p.width - 32, 100}, confirm_.question, title_style());
  // Both are asked, so a press on each in the same frame still answers once.
  const bool yes = Gui::button(yes_button_rect(screen), "Yes", body_style());
  const bool no = Gui::button(no_button_rect(screen), "No", body_style());
  // With both pressed, Yes wins. There is no clock here: the question stays until it is answered.
  if (yes || no) finish(confirm_.answer, yes);
}

void WindowPresenter::toasts_gui(Vec2 screen, float dt) {
  for (Toast& t : toasts_) t.left -= dt;
  // Expired toasts go before drawing, so the alpha below stays above 0.
  std::erase_if(toasts_, [](const Toast& t) { return t.left <= 0; });
  const float w = std::min(kToastWidth, screen.x - 40);
  // Newest at the bottom, older ones above it.
  float y = screen.y - 80;
  // Tests, then decrements, so the unsigned index never wraps and an empty list draws nothing. On
  // a screen 720 high the newest is at y 640, the next at 596.
  for (size_t i = toasts_.size(); i-- > 0;) {
    const Toast& t = toasts_[i];
    // Solid until the fade time is reached, then in proportion: halfway through the fade the text
    // is at 0.5 and the box at 0.4.
    const float alpha = std::min(1.0f, t.left / kToastFadeSeconds);
    GuiStyle s = body_style();
    s.fill_color = {0.05f, 0.05f, 0.05f, 0.8f * alpha};
    s.text_color.a = alpha;
    Gui::box({(screen.x - w) * 0.5f, y, w, kToastHeight}, t.text, s);
    y -= kToastHeight + 8;
  }
}

}  // namespace corvane::app
