/*
 * Checks how the substitute host and the stub ad networks answer calls, and at what moment their
 * results come back. Rewards and ad events go through a MainThreadQueue: they wait there until the
 * queue is drained between frames and only then reach the delivery function or the listener.
 * FrameLoop fixes the order of update, tick and drain for the video tests, while the ad tests tick
 * and drain by hand. RecordingPresenter keeps the callbacks it is given, so a test can play the
 * part of the window and answer when it likes. The settings tests feed in good and bad values and
 * check that a refused one leaves the earlier settings alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/runtime/main_queue.h"
#include "engine/services/host/ad_sdk.h"
#include "engine/services/host/stub_ad_backend.h"
#include "engine/services/host/substitute_host.h"

namespace corvane {
namespace {

// The frame loop's shape as far as the host sees it: update, then between frames the host's
// tick and the queue drain.
struct FrameLoop {
  // One message as it arrived, with the frame and whether update was running at that moment. The
  // flag is how a test proves that nothing was delivered in the middle of an update.
  struct Delivery {
    std::string object;
    std::string message;
    int frame;
    bool during_update;
  };

  MainThreadQueue queue;
  bool in_update = false;
  int frame = 0;
  std::vector<Delivery> deliveries;

  // The returned function captures this, so the FrameLoop must stay where it is and outlive the
  // host that holds the function. The views are copied into strings because they need not stay
  // valid after the call.
  HostBridge::MessageDelivery delivery() {
    return [this](std::string_view object, std::string_view message) {
      deliveries.push_back({std::string(object), std::string(message), frame, in_update});
    };
  }

  // Runs one frame. The tick comes after update, so a video opened in update already uses up this
  // frame's dt. The drain comes after the tick, so a reward that falls due in the tick arrives in
  // the same frame. The frame number goes up last, so deliveries in the first step are recorded as
  // frame 0.
  void step(SubstituteHost& host, float dt, const std::function<void()>& update = {}) {
    in_update = true;
    if (update) update();
    in_update = false;
    host.tick(dt);
    queue.drain();
    ++frame;
  }
};

// A window front end stand-in: it records what it was asked to show.
class RecordingPresenter final : public HostPresenter {
 public:
  bool interactive() const override { return true; }
  void show_toast(std::string_view text) override { toasts.emplace_back(text); }
  // Keeps the callback without calling it, so the video stays open until the test decides how it
  // ends.
  void show_video_countdown(float seconds, std::function<void(bool)> done) override {
    countdown_seconds = seconds;
    video_done = std::move(done);
  }
  void show_confirm(std::string_view question, std::function<void(bool)> answer) override {
    questions.emplace_back(question);
    confirm = std::move(answer);
  }
  // The first bool of the callback says completed and the second says clicked, as the overlay test
  // below shows. AdListener::on_finish takes the two the other way round, so take care when
  // passing them on.
  void show_ad(std::string_view placement, float, std::function<void(bool, bool)> done) override {
    ad_placement = placement;
    ad_done = std::move(done);
  }

  std::vector<std::string> toasts;
  float countdown_seconds = 0;
  std::function<void(bool)> video_done;
  std::vector<std::string> questions;
  std::function<void(bool)> confirm;
  std::string ad_placement;
  std::function<void(bool, bool)> ad_done;
};

// --- Rewarded videos, headless ---------------------------------------------------------------

struct VideoCase {
  const char* name;
  std::function<void(HostSettings&)> configure;
  float dt;
  // Counts all steps, including the first one, in which the video is opened.
  int frames;
  std::vector<int> delivered_at;  // frames at which RewardSuccess arrives
  std::string receiver;
  // Must appear somewhere in a log line; the rest of that line is not checked.
  std::string log_part;
};

void PrintTo(const VideoCase& c, std::ostream* os) {
  *os << c.name;
}

class HostVideo : public ::testing::TestWithParam<VideoCase> {};

// Opens a video in the update of frame 0, runs the remaining frames and compares the list of
// delivery frames as a whole. An empty list is a real expectation: a declined video or one not
// offered must give no reward in any frame.
TEST_P(HostVideo, RewardArrivesBetweenFramesAsSet) {
  const VideoCase& c = GetParam();
  HostSettings settings;
  c.configure(settings);
  FrameLoop loop;
  // A null presenter means there is no window, so the settings alone decide how the video ends.
  SubstituteHost host(settings, nullptr, loop.queue);
  host.set_delivery(loop.delivery());
  LogCapture capture;

  loop.step(host, c.dt, [&] { host.call_void("openVideo"); });
  // Starts at 1 because the step above was frame 0.
  for (int i = 1; i < c.frames; ++i) loop.step(host, c.dt);

  std::vector<int> frames;
  for (const auto& d : loop.deliveries) {
    frames.push_back(d.frame);
    EXPECT_FALSE(d.during_update) << "delivered inside update at frame " << d.frame;
    EXPECT_EQ(d.object, c.receiver);
    EXPECT_EQ(d.message, "RewardSuccess");
  }
  EXPECT_EQ(frames, c.delivered_at);
  // Holds for the declined and refused cases too: the host must not be left believing that a video
  // is still on.
  EXPECT_FALSE(host.video_showing());
  bool logged = false;
  for (const auto& line : capture.lines()) logged |= line.find(c.log_part) != std::string::npos;
  EXPECT_TRUE(logged) << "no log line with '" << c.log_part << "'";
}

// The arrival frames follow from dt. The values 0.25, 0.5 and 1 are exact in binary, so the sums
// meet the limits without rounding errors.
INSTANTIATE_TEST_SUITE_P(
    All, HostVideo,
    ::testing::Values(VideoCase{"complete_now",
                                [](HostSettings& s) { s.video = VideoOutcome::CompleteNow; },
                                0.1f,
                                5,
                                {0},
                                "RewardNode",
                                "video completed"},
                      VideoCase{"complete_after_one_second",
                                [](HostSettings& s) {
                                  // The ticks of frames 0, 1, 2 and 3 add up to 4 × 0.25 = 1
                                  // second, so the reward arrives in frame 3 and not in frame 4.
                                  s.video = VideoOutcome::CompleteAfterSeconds;
                                  s.video_seconds = 1.0f;
                                },
                                0.25f,
                                10,
                                {3},
                                "RewardNode",
                                "video playing for 1 s"},
                      VideoCase{"complete_after_zero_seconds",
                                [](HostSettings& s) {
                                  // Zero seconds behaves like an immediate completion: the reward
                                  // still waits for the drain, but for that of the same frame.
                                  s.video = VideoOutcome::CompleteAfterSeconds;
                                  s.video_seconds = 0.0f;
                                },
                                0.25f,
                                3,
                                {0},
                                "RewardNode",
                                "video completed"},
                      VideoCase{"decline",
                                [](HostSettings& s) { s.video = VideoOutcome::Decline; },
                                0.5f,
                                20,
                                {},
                                "RewardNode",
                                "video declined"},
                      VideoCase{"not_offered",
                                [](HostSettings& s) { s.videos_offered = false; },
                                0.5f,
                                20,
                                {},
                                "RewardNode",
                                "videos are not offered"},
                      VideoCase{"receiver_from_settings",
                                [](HostSettings& s) {
                                  // The name of the receiving object comes from the settings, may
                                  // contain a space, and shows up in quotes in the log.
                                  s.video = VideoOutcome::CompleteNow;
                                  s.reward_receiver = "Reward Receiver";
                                },
                                0.1f,
                                2,
                                {0},
                                "Reward Receiver",
                                "'Reward Receiver'"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The first video opens in frame 0 and is over after 2 × 0.25 s, in frame 1. The request made in
// frame 1 comes before that tick, so it is dropped and neither queued nor used to restart the
// time. The request in frame 3 finds nothing showing and pays out in frame 4.
TEST(HostVideoFlow, SecondRequestWhileShowingIsIgnoredAndLaterOnesWork) {
  HostSettings settings;
  settings.video_seconds = 0.5f;
  FrameLoop loop;
  SubstituteHost host(settings, nullptr, loop.queue);
  host.set_delivery(loop.delivery());
  loop.step(host, 0.25f, [&] { host.call_void("openVideo"); });
  loop.step(host, 0.25f, [&] { host.call_void("openVideo"); });  // still showing
  loop.step(host, 0.25f);
  loop.step(host, 0.25f, [&] { host.call_void("openVideo"); });
  loop.step(host, 0.25f);
  loop.step(host, 0.25f);
  ASSERT_EQ(loop.deliveries.size(), 2u);
  EXPECT_EQ(loop.deliveries[0].frame, 1);
  EXPECT_EQ(loop.deliveries[1].frame, 4);
}

// With a window, the end of the video comes from the callback and not from the time ticked. The
// settings ask for 15 seconds, which are handed to the window as they are, yet the reward arrives
// after two frames of 0.1 s because the window said so.
TEST(HostVideoFlow, WindowCountdownFinishedOrClosed) {
  auto presenter = std::make_shared<RecordingPresenter>();
  HostSettings settings;
  settings.video_seconds = 15.0f;
  FrameLoop loop;
  SubstituteHost host(settings, presenter, loop.queue);
  host.set_delivery(loop.delivery());

  loop.step(host, 0.1f, [&] { host.call_void("openVideo"); });
  EXPECT_EQ(presenter->countdown_seconds, 15.0f);
  // Fatal, because calling an empty std::function throws.
  ASSERT_TRUE(presenter->video_done);
  // The window answers while it handles its own input; the reward still waits for the drain.
  loop.step(host, 0.1f, [&] { presenter->video_done(true); });
  ASSERT_EQ(loop.deliveries.size(), 1u);
  EXPECT_FALSE(loop.deliveries[0].during_update);

  loop.step(host, 0.1f, [&] { host.call_void("openVideo"); });
  // Closing the window early answers false. The extra five seconds of frames give a late reward
  // the chance to show up, and the count must stay at one.
  loop.step(host, 0.1f, [&] { presenter->video_done(false); });
  for (int i = 0; i < 5; ++i) loop.step(host, 1.0f);
  EXPECT_EQ(loop.deliveries.size(), 1u);
  EXPECT_FALSE(host.video_showing());
}

// The queue outlives the host here. No drain runs inside the inner scope, so a reward that was
// queued is still waiting when the host is destroyed, and the later drain must not call the
// delivery function.
TEST(HostVideoFlow, NoDeliveryAfterTheHostIsGone) {
  FrameLoop loop;
  int delivered = 0;
  {
    HostSettings settings;
    settings.video = VideoOutcome::CompleteNow;
    SubstituteHost host(settings, nullptr, loop.queue);
    host.set_delivery([&](std::string_view, std::string_view) { ++delivered; });
    host.call_void("openVideo");
  }
  loop.queue.drain();
  EXPECT_EQ(delivered, 0);
}

// --- Queries, commands, notifications --------------------------------------------------------

TEST(SubstituteHostCalls, AnswersFromSettings) {
  HostSettings s;
  s.channel = "overseas";
  s.age = 12;
  s.videos_offered = false;
  s.ad_project = true;
  s.status = 3;
  s.plan = 4;
  MainThreadQueue queue;
  SubstituteHost host(s, nullptr, queue);
  // Set up before the queries, to show that known methods answer without logging anything.
  LogCapture capture;
  EXPECT_EQ(host.call_string("getChannel"), "overseas");
  EXPECT_EQ(host.call_int("getAge"), 12);
  EXPECT_FALSE(host.call_bool("getReward"));
  EXPECT_TRUE(host.call_bool("getAdProj"));
  EXPECT_EQ(host.call_int("getStatus"), 3);
  EXPECT_EQ(host.call_int("getPlan"), 4);
  EXPECT_TRUE(capture.lines().empty());

  // A method that is not known gives the zero value of the type asked for and one log line, so the
  // game can carry on.
  EXPECT_EQ(host.call_int("getCoins"), 0);
  // The name alone is not enough: getChannel exists as a string method, but asked for as a bool it
  // counts as unknown.
  EXPECT_FALSE(host.call_bool("getChannel"));
  host.call_void("launchRockets");
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"[host] no host method 'getCoins' returning int",
                                      "[host] no host method 'getChannel' returning bool",
                                      "[host] no host method 'launchRockets' (void)"}));
}

// Covers the calls that only report something. The exact comparison of the log also proves what is
// not logged.
TEST(SubstituteHostCalls, ReportsTipsStatesAndNotifications) {
  MainThreadQueue queue;
  SubstituteHost host({}, std::make_shared<HeadlessPresenter>(), queue);
  LogCapture capture;
  host.call_void_int("changeState", 7);
  // Text outside ASCII has to reach the log unchanged.
  host.call_void_string("showTip", "金币不足！");
  host.call_void("moreGame");
  host.call_void("clickYS");
  // These three calls are counted but leave no log line, as the list below shows.
  for (int i = 0; i < 3; ++i) host.call_void("wuchu");
  // The log writes a static call as class, method and quoted arguments, in the order given.
  host.call_static("org.corvane.ShareTool", "share", {"Corvane", "subject", "text"});
  EXPECT_EQ(host.last_state(), 7);
  EXPECT_EQ(host.wuchu_count(), 3);
  EXPECT_TRUE(host.has_tool_class("org.corvane.ShareTool"));
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{
                "[host] state 7", "[host] tip: 金币不足！", "[host] moreGame", "[host] clickYS",
                R"([host] org.corvane.ShareTool.share("Corvane", "subject", "text"))"}));
}

// With an interactive presenter, the tip is handed to the window as a toast, with the text
// unchanged.
TEST(SubstituteHostCalls, ToastsGoToTheWindow) {
  auto presenter = std::make_shared<RecordingPresenter>();
  MainThreadQueue queue;
  SubstituteHost host({}, presenter, queue);
  host.call_void_string("showTip", "Levels have not been unlocked");
  EXPECT_EQ(presenter->toasts, (std::vector<std::string>{"Levels have not been unlocked"}));
}

struct ExitCase {
  const char* name;
  bool interactive;
  // Used in two ways: headless it is the setting that decides, and with a dialog it is what the
  // test passes to the callback.
  bool answer;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

class HostExit : public ::testing::TestWithParam<ExitCase> {};

// The game must quit exactly once after a yes and not at all after a no. The queue is not drained
// here, so the quit handler has to be called directly.
TEST_P(HostExit, QuitsOnlyWhenConfirmed) {
  const ExitCase& c = GetParam();
  auto presenter = std::make_shared<RecordingPresenter>();
  HostSettings settings;
  settings.exit_confirmed = c.answer;
  MainThreadQueue queue;
  SubstituteHost host(settings, c.interactive ? std::shared_ptr<HostPresenter>(presenter) : nullptr,
                      queue);
  int quits = 0;
  host.set_quit_handler([&] { ++quits; });
  host.call_void("exit");
  if (c.interactive) {
    ASSERT_EQ(presenter->questions.size(), 1u);
    // Asking the question must not quit by itself, even though the setting already holds a yes in
    // one of the dialog cases.
    EXPECT_EQ(quits, 0);
    presenter->confirm(c.answer);
  }
  EXPECT_EQ(quits, c.answer ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, HostExit,
                         ::testing::Values(ExitCase{"headless_yes", false, true},
                                           ExitCase{"headless_no", false, false},
                                           ExitCase{"dialog_yes", true, true},
                                           ExitCase{"dialog_no", true, false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// --- Settings --------------------------------------------------------------------------------

struct ConfigCase {
  const char* name;
  const char* json;
  const char* error_part;
};

void PrintTo(const ConfigCase& c, std::ostream* os) {
  *os << c.name;
}

class HostConfigErrors : public ::testing::TestWithParam<ConfigCase> {};

// Several cases put a valid "channel" beside the bad key. If the keys were applied one by one, the
// channel would be "x" after the error, so the check for "none" shows that the config is taken
// whole or not at all.
TEST_P(HostConfigErrors, NameTheKeyAndChangeNothing) {
  const ConfigCase& c = GetParam();
  HostSettings s;
  const auto error = apply_host_config(nlohmann::json::parse(c.json), s);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(c.error_part), std::string::npos) << *error;
  EXPECT_EQ(s.channel, "none");  // untouched
  EXPECT_EQ(s.video, VideoOutcome::CompleteAfterSeconds);
}

// The age 4294967296 is 2 to the power of 32. It would become 0 if it were cut down to 32 bits, so
// it has to be refused before the conversion. The promotion server is checked in steps: it has to
// be a string, then an http or https address, then free of spaces.
INSTANTIATE_TEST_SUITE_P(
    All, HostConfigErrors,
    ::testing::Values(
        ConfigCase{"unknown_key", R"({"channel": "x", "colour": "red"})", "colour: unknown"},
        ConfigCase{"wrong_type", R"({"channel": "x", "age": "eight"})", "age: wrong type"},
        ConfigCase{"age_range", R"({"age": 4294967296})", "age: wrong type"},
        ConfigCase{"bad_video", R"({"channel": "x", "video": "sometimes"})", "video:"},
        ConfigCase{"bad_seconds", R"({"video": "complete-after:-3"})", "seconds"},
        ConfigCase{"not_object", R"(["channel"])", "JSON object"},
        ConfigCase{"promotion_server_type", R"({"promotion_server": 8765})",
                   "promotion_server: must be a string"},
        ConfigCase{"promotion_server_scheme", R"({"promotion_server": "file:///etc/"})",
                   "promotion_server: must be an http or https address"},
        ConfigCase{"promotion_server_spaces", R"({"promotion_server": "http://a b/"})",
                   "promotion_server:"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(HostConfigValues, AllKeysLand) {
  HostSettings s;
  // The function returns an optional error, so false means success. The video text is split up:
  // "complete-after:4.5" sets both the outcome and the seconds.
  ASSERT_FALSE(apply_host_config(nlohmann::json::parse(R"({"channel": "vivo", "age": 16,
      "videos_offered": false, "ad_project": true, "status": 1, "plan": 2,
      "video": "complete-after:4.5", "reward_receiver": "R", "exit_confirmed": false,
      "promotion_server": "http://127.0.0.1:9000/"})"),
                                 s));
  EXPECT_EQ(s.channel, "vivo");
  EXPECT_EQ(s.age, 16);
  EXPECT_FALSE(s.videos_offered);
  EXPECT_TRUE(s.ad_project);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.plan, 2);
  EXPECT_EQ(s.video, VideoOutcome::CompleteAfterSeconds);
  EXPECT_EQ(s.video_seconds, 4.5f);
  EXPECT_EQ(s.reward_receiver, "R");
  EXPECT_FALSE(s.exit_confirmed);
  EXPECT_EQ(s.promotion_server, "http://127.0.0.1:9000/");

  // Returns an error in the same way, so EXPECT_FALSE marks the accepted text.
  EXPECT_FALSE(parse_video_outcome("complete-now", s));
  EXPECT_EQ(s.video, VideoOutcome::CompleteNow);
  // A missing number and a number followed by other characters are both refused. The outcome must
  // still be the CompleteNow set just before.
  EXPECT_TRUE(parse_video_outcome("complete-after:", s));
  EXPECT_TRUE(parse_video_outcome("complete-after:2x", s));
  EXPECT_EQ(s.video, VideoOutcome::CompleteNow);
}

// --- Ad SDK facade ---------------------------------------------------------------------------

class RecordingListener final : public AdListener {
 public:
  // Each callback becomes one string, so a single comparison covers which events came, with what
  // arguments and in what order.
  void on_start(std::string_view p) override { add("start:" + std::string(p)); }
  // A "-" stands for false, so an ad that was clicked but not completed on P gives
  // "finish:P:clicked:-".
  void on_finish(std::string_view p, bool clicked, bool completed) override {
    add("finish:" + std::string(p) + ":" + (clicked ? "clicked" : "-") + ":" +
        (completed ? "completed" : "-"));
  }
  void on_playable_change(std::string_view p, bool playable) override {
    add("playable:" + std::string(p) + ":" + (playable ? "yes" : "no"));
  }
  void on_initialised() override { add("initialised"); }
  void on_log(std::string_view text) override { add("log:" + std::string(text)); }
  void on_placement_prepared(std::string_view p, std::string_view token) override {
    add("prepared:" + std::string(p) + ":" + std::string(token));
  }
  void on_creative(std::string_view p, std::string_view id) override {
    add("creative:" + std::string(p) + ":" + std::string(id));
  }
  // Hands over the events and leaves the list empty, so each check sees just what came since the
  // one before.
  std::vector<std::string> take() { return std::exchange(events_, {}); }

 private:
  void add(std::string e) { events_.push_back(std::move(e)); }
  std::vector<std::string> events_;
};

using Events = std::vector<std::string>;

struct AdCase {
  const char* name;
  bool completed;
  bool clicked;
  // The single event expected when the ad ends, as RecordingListener writes it.
  const char* finish_event;
};

void PrintTo(const AdCase& c, std::ostream* os) {
  *os << c.name;
}

class StubAds : public ::testing::TestWithParam<AdCase> {};

// Takes one placement through its whole cycle: initialise, prepare, play, finish and prepare
// again. Draining by hand after each step shows which step caused which events. Availability, in
// contrast, changes at once and needs no drain.
TEST_P(StubAds, FireEveryEventBetweenFrames) {
  const AdCase& c = GetParam();
  MainThreadQueue queue;
  StubAdSettings settings;
  settings.prepare_seconds = 0.5f;
  settings.ad_seconds = 2.0f;
  settings.completed = c.completed;
  settings.clicked = c.clicked;
  // The queue is declared first, so it is destroyed after the facade that uses it.
  AdSdk sdk(std::make_unique<StubAdBackend>(settings), queue);
  auto listener = std::make_shared<RecordingListener>();
  sdk.set_listener(listener);

  sdk.initialise("app-1", {"PLACE-1"});
  EXPECT_EQ(listener->take(), Events{});  // nothing inside the caller's frame
  queue.drain();
  EXPECT_EQ(listener->take(),
            (Events{"log:stub ad network started for app app-1 with 1 placements, answering has-ad",
                    "initialised"}));

  EXPECT_FALSE(sdk.is_ad_available("PLACE-1"));
  // Preparing takes 0.5 s, so this first quarter must leave the placement without an ad and the
  // listener without events; the second tick completes it.
  sdk.tick(0.25f);
  queue.drain();
  EXPECT_EQ(listener->take(), Events{});
  sdk.tick(0.25f);
  queue.drain();
  EXPECT_EQ(listener->take(),
            (Events{"prepared:PLACE-1:stub-bid-PLACE-1", "playable:PLACE-1:yes"}));
  EXPECT_TRUE(sdk.is_ad_available("PLACE-1"));

  EXPECT_TRUE(sdk.play("PLACE-1"));
  // Playing uses up the ad straight away, so the second play is refused although the first has
  // only just begun.
  EXPECT_FALSE(sdk.is_ad_available("PLACE-1"));
  EXPECT_FALSE(sdk.play("PLACE-1"));
  queue.drain();
  // The events of the first play come before the log line of the refused one, so the queue keeps
  // the order of the calls.
  EXPECT_EQ(listener->take(), (Events{"playable:PLACE-1:no", "creative:PLACE-1:stub-creative-1",
                                      "start:PLACE-1", "log:no ad ready for placement PLACE-1"}));

  // The ad lasts 2 s, so nothing may arrive halfway. This second is also longer than the 0.5 s
  // needed to prepare, which shows that no new ad is prepared while one is playing.
  sdk.tick(1.0f);
  queue.drain();
  EXPECT_EQ(listener->take(), Events{});
  sdk.tick(1.0f);
  queue.drain();
  EXPECT_EQ(listener->take(), Events{c.finish_event});
  // After the finish, another 0.5 s brings the next ad, with the same two events as the first.
  sdk.tick(0.5f);
  queue.drain();
  EXPECT_EQ(listener->take(),
            (Events{"prepared:PLACE-1:stub-bid-PLACE-1", "playable:PLACE-1:yes"}));

  // A placement that was never initialised is treated like one with no ad ready: play returns
  // false and a log line follows.
  EXPECT_FALSE(sdk.play("UNKNOWN"));
  queue.drain();
  EXPECT_EQ(listener->take(), Events{"log:no ad ready for placement UNKNOWN"});
}

// Two settings vary and the rest of the cycle stays the same, so the three cases differ only in
// the finish event.
INSTANTIATE_TEST_SUITE_P(
    All, StubAds,
    ::testing::Values(AdCase{"watched", true, false, "finish:PLACE-1:-:completed"},
                      AdCase{"closed_early", false, false, "finish:PLACE-1:-:-"},
                      AdCase{"clicked", true, true, "finish:PLACE-1:clicked:completed"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// With a presenter the overlay ends the ad, so the ad length in the settings has no say.
TEST(StubAdsWindow, OverlayDecidesTheOutcome) {
  MainThreadQueue queue;
  auto presenter = std::make_shared<RecordingPresenter>();
  StubAdSettings settings;
  settings.prepare_seconds = 0.0f;
  AdSdk sdk(std::make_unique<StubAdBackend>(settings, presenter), queue);
  auto listener = std::make_shared<RecordingListener>();
  sdk.set_listener(listener);
  sdk.initialise("app", {"P"});
  // Even with a preparation time of zero, a tick comes before the play.
  sdk.tick(0.1f);
  ASSERT_TRUE(sdk.play("P"));
  EXPECT_EQ(presenter->ad_placement, "P");
  for (int i = 0; i < 10; ++i) sdk.tick(1.0f);  // the overlay, not time, ends it
  queue.drain();
  // Throws away the events up to and including the start, so the finish is the only one left to
  // compare.
  listener->take();
  // Not completed, but clicked, which the listener reports as "clicked:-".
  presenter->ad_done(false, true);
  queue.drain();
  EXPECT_EQ(listener->take(), Events{"finish:P:clicked:-"});
}

// The answers that drive every rotation path: a network without ads never gets one ready; a
// failing one reports an ad, refuses to play it and prepares again.
TEST(StubAdAnswers, NoneAndFailsNeverPlay) {
  MainThreadQueue queue;
  StubAdSettings none;
  none.answer = StubAdAnswer::NoAd;
  none.prepare_seconds = 0.1f;
  AdSdk empty(std::make_unique<StubAdBackend>(none), queue);
  empty.initialise("app", {"P"});
  // Ten seconds is a hundred times the preparation time, so an ad that was merely late would have
  // turned up.
  for (int i = 0; i < 10; ++i) empty.tick(1.0f);
  EXPECT_FALSE(empty.is_ad_available("P"));
  EXPECT_FALSE(empty.play("P"));

  // Copies the other settings, so the preparation time stays 0.1 s and one tick of 0.2 s is
  // enough.
  StubAdSettings fails = none;
  fails.answer = StubAdAnswer::Fails;
  AdSdk failing(std::make_unique<StubAdBackend>(fails), queue);
  auto listener = std::make_shared<RecordingListener>();
  failing.set_listener(listener);
  failing.initialise("app", {"P"});
  failing.tick(0.2f);
  queue.drain();
  listener->take();
  // This answer looks ready until it is played. The failed play then uses up the ad, as a good one
  // would, and leaves a log line but no start event.
  EXPECT_TRUE(failing.is_ad_available("P"));
  EXPECT_FALSE(failing.play("P"));
  queue.drain();
  EXPECT_EQ(listener->take(), (Events{"playable:P:no", "log:ad failed to play on placement P"}));
  EXPECT_FALSE(failing.is_ad_available("P"));
  failing.tick(0.2f);
  EXPECT_TRUE(failing.is_ad_available("P"));
}

TEST(StubAdAnswers, EachNetworkAnswersAsItsSettingSays) {
  HostSettings settings;
  // Items are applied from left to right and "*" sets the answer for networks without one of their
  // own. "cb" appears twice and ends up as has-ad.
  ASSERT_EQ(parse_ad_answers("vendi=none,cb=fails,*=none,cb=has-ad", settings), std::nullopt);
  EXPECT_EQ(settings.ad_answer, StubAdAnswer::NoAd);
  EXPECT_EQ(settings.ad_answers.at("vendi"), StubAdAnswer::NoAd);
  EXPECT_EQ(settings.ad_answers.at("cb"), StubAdAnswer::HasAd);  // the last word counts

  MainThreadQueue queue;
  StubAdSettings defaults;
  defaults.answer = settings.ad_answer;
  StubAdNetworks networks(defaults, settings.ad_answers, nullptr, queue);
  EXPECT_EQ(networks.settings_for("vendi").answer, StubAdAnswer::NoAd);
  EXPECT_EQ(networks.settings_for("cb").answer, StubAdAnswer::HasAd);
  // Not named in the text, so it gets the answer set by "*".
  EXPECT_EQ(networks.settings_for("other").answer, StubAdAnswer::NoAd);
  AdSdk* cb = networks.network("cb");
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(networks.network("cb"), cb);  // one facade per network
  // An empty name is no network, so no facade is made for it.
  EXPECT_EQ(networks.network(""), nullptr);
  cb->initialise("app", {"P"});
  // This one tick has to reach the facade as well; the test does not tick cb itself.
  networks.tick(1.0f);
  EXPECT_TRUE(cb->is_ad_available("P"));
}

struct BadAnswers {
  const char* name;
  const char* text;
};

void PrintTo(const BadAnswers& c, std::ostream* os) {
  *os << c.name;
}

class StubAdAnswerErrors : public ::testing::TestWithParam<BadAnswers> {};

// Some texts begin with a valid item, such as "*=none,cb=maybe". The default answer must still be
// HasAd afterwards, so the text is checked in full before any of it is applied.
TEST_P(StubAdAnswerErrors, RefusedWholeAndNamed) {
  HostSettings settings;
  // An entry from before, so the size check would notice a list that was emptied as well as one
  // that grew.
  settings.ad_answers.emplace("keep", StubAdAnswer::Fails);
  auto error = parse_ad_answers(GetParam().text, settings);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind("ads: ", 0), 0u) << *error;
  EXPECT_EQ(settings.ad_answers.size(), 1u);  // nothing applied
  EXPECT_EQ(settings.ad_answer, StubAdAnswer::HasAd);
}

INSTANTIATE_TEST_SUITE_P(All, StubAdAnswerErrors,
                         ::testing::Values(BadAnswers{"no_equals", "vendi"},
                                           BadAnswers{"unknown_answer", "*=none,cb=maybe"},
                                           BadAnswers{"empty_network", "=none"},
                                           BadAnswers{"trailing_item", "*=none,x"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The object form follows the rules of the text form, with "*" for the default. A value that is
// not a string is refused, and the error names the network it belongs to.
TEST(StubAdAnswers, HostConfigTakesAnAdsObject) {
  HostSettings settings;
  EXPECT_EQ(apply_host_config(nlohmann::json::parse(R"({"ads": {"vungle": "fails", "*": "none"}})"),
                              settings),
            std::nullopt);
  EXPECT_EQ(settings.ad_answers.at("vungle"), StubAdAnswer::Fails);
  EXPECT_EQ(settings.ad_answer, StubAdAnswer::NoAd);
  auto error = apply_host_config(nlohmann::json::parse(R"({"ads": {"vungle": 3}})"), settings);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("vungle"), std::string::npos);
}

// Initialising again must add new placements without resetting known ones. P stays ready although
// it is listed twice, while Q is new and has to go through its own preparation first.
TEST(StubAdAnswers, AReadyAdSurvivesInitialisingAgain) {
  MainThreadQueue queue;
  StubAdSettings settings;
  settings.prepare_seconds = 0.5f;
  AdSdk sdk(std::make_unique<StubAdBackend>(settings), queue);
  sdk.initialise("app", {"P"});
  sdk.tick(1.0f);
  ASSERT_TRUE(sdk.is_ad_available("P"));
  sdk.initialise("app", {"P", "Q", "P"});  // the next scene's glue
  EXPECT_TRUE(sdk.is_ad_available("P"));
  EXPECT_FALSE(sdk.is_ad_available("Q"));
  sdk.tick(1.0f);
  EXPECT_TRUE(sdk.is_ad_available("Q"));
}

// The start-up events are still in the queue when the facade is destroyed, because nothing drains
// it inside the inner scope. The test holds its own pointer to the listener, so it can see that
// the later drain delivers nothing.
TEST(StubAdsLifetime, NothingArrivesAfterTheSdkIsGone) {
  MainThreadQueue queue;
  auto listener = std::make_shared<RecordingListener>();
  {
    AdSdk sdk(std::make_unique<StubAdBackend>(), queue);
    sdk.set_listener(listener);
    sdk.initialise("app", {"P"});
  }
  queue.drain();
  EXPECT_EQ(listener->take(), Events{});
}

}  // namespace
}  // namespace corvane
