/*
 * Plays the host application's part from fixed settings: queries return configured values,
 * notifications become log lines, and unknown methods are logged and given a neutral answer. Two
 * flows do more, the rewarded video and the exit dialog. With an interactive presenter their
 * outcome comes back through a callback; otherwise the settings decide, and tick runs down a timed
 * video. Everything the callbacks need sits in one shared State that they hold weakly, so one
 * arriving after the host is gone does nothing.
 */
#include "engine/services/host/substitute_host.h"

#include <array>
#include <string>

#include "engine/runtime/log.h"

namespace corvane {

namespace {

void note(std::string_view text) {
  log_engine("host", text);
}

// Host notifications with no answer; the substitute only reports them.
constexpr std::array<std::string_view, 5> kNotifications = {"moreGame", "clickYS", "clickAge",
                                                            "openNativeIcon", "closeNativeIcon"};

// Trims the six decimals of to_string: 2.5 goes from "2.500000" to "2.5 s", and 10 from
// "10.000000" through "10." to "10 s". The zeros before the point survive because trimming stops
// at the point.
std::string format_seconds(float s) {
  std::string text = std::to_string(s);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + " s";
}

}  // namespace

struct SubstituteHost::State {
  HostSettings settings;
  std::shared_ptr<HostPresenter> presenter;
  // Held by reference, so the queue must outlive this state.
  MainThreadQueue& queue;
  MessageDelivery delivery;
  std::function<void()> on_quit;
  // True from the start of a timed or window video until it ends; it blocks a second one.
  // video_left counts only for the headless timed case.
  bool video_showing = false;
  float video_left = 0.0f;
  int32_t last_state = 0;
  int64_t wuchu = 0;

  State(HostSettings s, std::shared_ptr<HostPresenter> p, MainThreadQueue& q)
      : settings(std::move(s)), presenter(std::move(p)), queue(q) {}

  // The reward always travels through the queue, so it lands between frames even when the
  // video completes inside the frame that asked for it.
  static void grant(const std::shared_ptr<State>& self) {
    note("video completed: sending RewardSuccess to '" + self->settings.reward_receiver + "'");
    // The queued task must not keep the state alive: if the host is destroyed before the queue
    // runs, the reward is dropped. Delivery is looked up when the task runs, so a handler set or
    // replaced in between is the one used.
    self->queue.post([weak = std::weak_ptr<State>(self)] {
      auto s = weak.lock();
      if (!s) return;
      if (s->delivery) {
        s->delivery(s->settings.reward_receiver, "RewardSuccess");
      } else {
        note("RewardSuccess dropped: no delivery is set");
      }
    });
  }
};

SubstituteHost::SubstituteHost(HostSettings settings, std::shared_ptr<HostPresenter> presenter,
                               MainThreadQueue& queue)
    : state_(std::make_shared<State>(
          std::move(settings),
          presenter ? std::move(presenter) : std::make_shared<HeadlessPresenter>(), queue)) {
  // Built after state_, since it reads the settings and the presenter from there. That way ads
  // share the fallback headless presenter when none was passed in.
  StubAdSettings ads;
  ads.answer = state_->settings.ad_answer;
  ads_ =
      std::make_unique<StubAdNetworks>(ads, state_->settings.ad_answers, state_->presenter, queue);
}

AdNetworks* SubstituteHost::ad_networks() {
  return ads_.get();
}

SubstituteHost::~SubstituteHost() = default;

void SubstituteHost::call_void(std::string_view method) {
  // Counted without a log line, unlike the other methods here.
  if (method == "wuchu") {
    ++state_->wuchu;
  } else if (method == "openVideo") {
    open_video();
  } else if (method == "exit") {
    exit_flow();
  } else {
    for (std::string_view n : kNotifications) {
      if (method == n) {
        note(std::string(method));
        return;
      }
    }
    note("no host method '" + std::string(method) + "' (void)");
  }
}

void SubstituteHost::call_void_int(std::string_view method, int32_t arg) {
  if (method == "changeState") {
    state_->last_state = arg;
    note("state " + std::to_string(arg));
    return;
  }
  note("no host method '" + std::string(method) + "' (int)");
}

void SubstituteHost::call_void_string(std::string_view method, std::string_view arg) {
  if (method == "showTip") {
    state_->presenter->show_toast(arg);
    return;
  }
  note("no host method '" + std::string(method) + "' (string)");
}

bool SubstituteHost::call_bool(std::string_view method) {
  // The same setting makes open_video refuse, so this answer and the video flow agree.
  if (method == "getReward") return state_->settings.videos_offered;
  if (method == "getAdProj") return state_->settings.ad_project;
  note("no host method '" + std::string(method) + "' returning bool");
  return false;
}

int32_t SubstituteHost::call_int(std::string_view method) {
  if (method == "getAge") return state_->settings.age;
  if (method == "getStatus") return state_->settings.status;
  if (method == "getPlan") return state_->settings.plan;
  note("no host method '" + std::string(method) + "' returning int");
  return 0;
}

std::string SubstituteHost::call_string(std::string_view method) {
  if (method == "getChannel") return state_->settings.channel;
  note("no host method '" + std::string(method) + "' returning string");
  return {};
}

// Every non-empty class name counts as present, and call_static then logs the call instead of
// running anything.
bool SubstituteHost::has_tool_class(std::string_view tool_class) const {
  return !tool_class.empty();
}

// Logs the call as written, for example Tool.send("a", "b"); quotes inside an argument are not
// escaped.
void SubstituteHost::call_static(std::string_view tool_class, std::string_view method,
                                 const std::vector<std::string>& args) {
  std::string line = std::string(tool_class) + "." + std::string(method) + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += ", ";
    line += '"' + args[i] + '"';
  }
  note(line + ")");
}

void SubstituteHost::set_delivery(MessageDelivery delivery) {
  state_->delivery = std::move(delivery);
}

void SubstituteHost::set_quit_handler(std::function<void()> on_quit) {
  state_->on_quit = std::move(on_quit);
}

// Refusals come first, then a person's choice if the presenter can get one, and only then the
// configured outcome. In a window, settings.video is ignored and only its length is used.
void SubstituteHost::open_video() {
  State& s = *state_;
  if (!s.settings.videos_offered) {
    note("video refused: videos are not offered");
    return;
  }
  if (s.video_showing) {
    note("video already showing");
    return;
  }
  if (s.presenter->interactive()) {
    // Set before the presenter is called, because it may report back at once: the callback ignores
    // a result while the flag is false, and setting it afterwards would leave it stuck on.
    s.video_showing = true;
    note("video countdown " + format_seconds(s.settings.video_seconds));
    s.presenter->show_video_countdown(s.settings.video_seconds,
                                      [weak = std::weak_ptr<State>(state_)](bool completed) {
                                        auto self = weak.lock();
                                        if (!self || !self->video_showing) return;
                                        self->video_showing = false;
                                        if (completed) {
                                          State::grant(self);
                                        } else {
                                          note("video closed before the end: no reward");
                                        }
                                      });
    return;
  }
  // Only the timed case raises video_showing; the other two are over before this call returns,
  // though the reward still waits for the queue.
  switch (s.settings.video) {
    case VideoOutcome::CompleteNow:
      State::grant(state_);
      break;
    case VideoOutcome::Decline:
      note("video declined: no reward");
      break;
    case VideoOutcome::CompleteAfterSeconds:
      s.video_showing = true;
      s.video_left = s.settings.video_seconds;
      note("video playing for " + format_seconds(s.settings.video_seconds));
      break;
  }
}

// Ads advance first and on every tick, before the early return that applies when no headless video
// is running.
void SubstituteHost::tick(float unscaled_dt) {
  ads_->tick(unscaled_dt);
  State& s = *state_;
  if (!s.video_showing || s.presenter->interactive()) return;
  // With 2 s left and steps of 0.5 s, the fourth tick grants the reward. A length of 0 still waits
  // for the next tick. The flag is cleared before granting, so one video pays once.
  s.video_left -= unscaled_dt;
  if (s.video_left <= 0.0f) {
    s.video_showing = false;
    State::grant(state_);
  }
}

// One handler serves both paths, so a dialog answer and the configured answer log and quit alike.
// Headless, the quit handler runs inside the call that asked to exit.
void SubstituteHost::exit_flow() {
  auto answer = [weak = std::weak_ptr<State>(state_)](bool yes) {
    // The locked pointer also keeps the state, and the handler stored in it, alive while on_quit
    // runs, even if that handler destroys the host.
    auto self = weak.lock();
    if (!self) return;
    note(yes ? "exit confirmed" : "exit cancelled");
    if (yes && self->on_quit) self->on_quit();
  };
  if (state_->presenter->interactive()) {
    state_->presenter->show_confirm("Quit the game?", std::move(answer));
  } else {
    answer(state_->settings.exit_confirmed);
  }
}

const HostSettings& SubstituteHost::settings() const {
  return state_->settings;
}
bool SubstituteHost::video_showing() const {
  return state_->video_showing;
}
int32_t SubstituteHost::last_state() const {
  return state_->last_state;
}
int64_t SubstituteHost::wuchu_count() const {
  return state_->wuchu;
}

}  // namespace corvane
