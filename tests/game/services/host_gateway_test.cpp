#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_fixture.h"
#include "engine/services/host/host_presenter.h"
#include "game/core/game_state.h"

namespace corvane::game::testing {
namespace {

// One query in one mode. log_line shows the value held before the query, while answer is what the
// caller gets, and the two may differ; an empty host_calls means that the host must not be asked.
struct QueryCase {
  const char* name;
  BridgeMode mode;
  // Runs the query and gives its answer as text.
  std::function<std::string(HostGateway&)> ask;
  std::string log_line;
  std::string answer;
  std::vector<std::string> host_calls;
};

// Lower case, unlike the log's True and False, so an answer cannot be mistaken for the logged
// value.
std::string b(bool v) {
  return v ? "true" : "false";
}

class ConstantQueries : public BridgeFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(ConstantQueries, LogsHeldValueThenAnswers) {
  const QueryCase& q = GetParam();
  HostGateway& c = make_bridge(q.mode);
  // Distinct held values, so the answer shows where it came from.
  c.status = 3;
  c.plan = 4;
  // make_bridge writes lines of its own, such as "Constant Start"; without this the count of
  // exactly one line would fail.
  world_.log().clear();
  EXPECT_EQ(q.ask(c), q.answer);
  ASSERT_EQ(world_.log().lines().size(), 1u);
  EXPECT_EQ(world_.log().lines()[0], q.log_line);
  EXPECT_EQ(host_.calls, q.host_calls);
}

// Each lambda turns its query's own type into text, so bool, int and string answers fit in one
// table.
const auto reward = [](HostGateway& c) { return b(c.get_reward()); };
const auto channel = [](HostGateway& c) { return c.get_channel(); };
const auto age = [](HostGateway& c) { return std::to_string(c.get_age()); };
const auto status = [](HostGateway& c) { return std::to_string(c.get_status()); };
const auto adproj = [](HostGateway& c) { return b(c.get_ad_proj()); };
const auto plan = [](HostGateway& c) { return std::to_string(c.get_plan()); };

// Status shows the three sources. The test sets the held value to 3 and each status row logs
// "getStatus3"; test mode then answers 0, off Android answers the held 3, and live answers the
// host's 12. The log texts must match exactly: reward, channel and age have a full-width colon
// before the value, while status, plan and adproj have nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ConstantQueries,
    ::testing::Values(
        QueryCase{"reward_test", BridgeMode::Test, reward, "getReward：True", "false", {}},
        QueryCase{"channel_test", BridgeMode::Test, channel, "getChannel：xiaomi", "none", {}},
        QueryCase{"age_test", BridgeMode::Test, age, "getAge：8", "18", {}},
        QueryCase{"status_test", BridgeMode::Test, status, "getStatus3", "0", {}},
        QueryCase{"adproj_test", BridgeMode::Test, adproj, "getAdProjTrue", "false", {}},
        QueryCase{"plan_test", BridgeMode::Test, plan, "getPlan4", "0", {}},
        QueryCase{"reward_off", BridgeMode::OffAndroid, reward, "getReward：True", "true", {}},
        QueryCase{
            "channel_off", BridgeMode::OffAndroid, channel, "getChannel：xiaomi", "xiaomi", {}},
        QueryCase{"age_off", BridgeMode::OffAndroid, age, "getAge：8", "8", {}},
        QueryCase{"status_off", BridgeMode::OffAndroid, status, "getStatus3", "3", {}},
        QueryCase{"plan_off", BridgeMode::OffAndroid, plan, "getPlan4", "4", {}},
        // Live: the log shows the value held before asking, even when the host says otherwise.
        QueryCase{
            "reward_live", BridgeMode::Live, reward, "getReward：True", "false", {"getReward"}},
        QueryCase{"channel_live",
                  BridgeMode::Live,
                  channel,
                  "getChannel：xiaomi",
                  "huawei",
                  {"getChannel"}},
        QueryCase{"age_live", BridgeMode::Live, age, "getAge：8", "12", {"getAge"}},
        QueryCase{"status_live", BridgeMode::Live, status, "getStatus3", "12", {"getStatus"}},
        QueryCase{
            "adproj_live", BridgeMode::Live, adproj, "getAdProjTrue", "false", {"getAdProj"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(BridgeFixture, LiveQueryStoresTheAnswerForTheNextLog) {
  HostGateway& c = make_bridge(BridgeMode::Live);
  c.get_reward();
  // The first call logs the held True and stores the host's false, so only this second call can
  // log False.
  c.get_reward();
  EXPECT_TRUE(world_.log().contains("getReward：False"));
  EXPECT_FALSE(c.reward);
}

struct CommandCase {
  const char* name;
  BridgeMode mode;
  std::function<void(HostGateway&)> run;
  std::vector<std::string> log_lines;
  std::vector<std::string> host_calls;
};

class ConstantCommands : public BridgeFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ConstantCommands, LogAndHostCalls) {
  const CommandCase& k = GetParam();
  HostGateway& c = make_bridge(k.mode);
  world_.log().clear();
  k.run(c);
  EXPECT_EQ(world_.log().lines(), k.log_lines);
  EXPECT_EQ(host_.calls, k.host_calls);
}

const auto state9 = [](HostGateway& c) { c.change_state(9); };
const auto tip = [](HostGateway& c) { c.show_tip("hi"); };
const auto wuchu = [](HostGateway& c) { c.wuchu(); };
const auto ys = [](HostGateway& c) { c.click_ys(); };
const auto more = [](HostGateway& c) { c.more_game(); };
// Off Android there is no host to show the pages: the desktop opens their web pages.
const auto ys_desktop = [](HostGateway& c) {
  process_state().links.privacy = "https://example.org/privacy";
  c.click_ys();
};
const auto more_desktop = [](HostGateway& c) {
  // A store link of this kind is meant for the store app, so the expected line opens the web
  // address with the same query and names the original link after it.
  process_state().links.more_games_alt = "market://search?q=pub:Corvane";
  c.more_game();
};
const auto age_click = [](HostGateway& c) { c.click_age(); };
const auto open_icon = [](HostGateway& c) { c.open_native_icon(); };
const auto close_icon = [](HostGateway& c) { c.close_native_icon(); };

// Test mode has no single rule for logging: changeState, moreGame and clickAge still write their
// line, while showTip, wuchu, clickYS and openNativeIcon write none. None of them reaches the
// host. Live, the line comes with exactly one host call, which carries the argument if there is
// one, as in "showTip(hi)".
INSTANTIATE_TEST_SUITE_P(
    Table, ConstantCommands,
    ::testing::Values(
        CommandCase{"state_test", BridgeMode::Test, state9, {"changeState9"}, {}},
        CommandCase{"state_off", BridgeMode::OffAndroid, state9, {"changeState9"}, {}},
        CommandCase{"state_live", BridgeMode::Live, state9, {"changeState9"}, {"changeState(9)"}},
        CommandCase{"tip_test", BridgeMode::Test, tip, {}, {}},
        CommandCase{"tip_off", BridgeMode::OffAndroid, tip, {"showTip：hi"}, {}},
        CommandCase{"tip_live", BridgeMode::Live, tip, {"showTip：hi"}, {"showTip(hi)"}},
        CommandCase{"wuchu_test", BridgeMode::Test, wuchu, {}, {}},
        CommandCase{"wuchu_off", BridgeMode::OffAndroid, wuchu, {"wuchu"}, {}},
        CommandCase{"wuchu_live", BridgeMode::Live, wuchu, {"wuchu"}, {"wuchu"}},
        CommandCase{"ys_test", BridgeMode::Test, ys, {}, {}},
        CommandCase{"ys_live", BridgeMode::Live, ys, {"clickYS"}, {"clickYS"}},
        CommandCase{"ys_off",
                    BridgeMode::OffAndroid,
                    ys_desktop,
                    {"clickYS", "[services] open_url https://example.org/privacy"},
                    {}},
        CommandCase{"more_off",
                    BridgeMode::OffAndroid,
                    more_desktop,
                    {"moreGame",
                     "[services] open_url https://play.google.com/store/search?q=pub:Corvane "
                     "(for market://search?q=pub:Corvane)"},
                    {}},
        CommandCase{"more_test", BridgeMode::Test, more, {"moreGame"}, {}},
        CommandCase{"more_live", BridgeMode::Live, more, {"moreGame"}, {"moreGame"}},
        CommandCase{"age_test", BridgeMode::Test, age_click, {"clickAge"}, {}},
        CommandCase{"age_live", BridgeMode::Live, age_click, {"clickAge"}, {"clickAge"}},
        CommandCase{"open_icon_off", BridgeMode::OffAndroid, open_icon, {"openNativeIcon"}, {}},
        CommandCase{"open_icon_test", BridgeMode::Test, open_icon, {}, {}},
        CommandCase{"close_icon_live",
                    BridgeMode::Live,
                    close_icon,
                    {"closeNativeIcon"},
                    {"closeNativeIcon"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct ExitCase {
  const char* name;
  BridgeMode mode;
  bool quits;
  std::vector<std::string> host_calls;
};

class ConstantExit : public BridgeFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ConstantExit, QuitsOnlyInTestMode) {
  HostGateway& c = make_bridge(GetParam().mode);
  c.exit();
  EXPECT_TRUE(world_.log().contains("exit"));
  // Only test mode asks the application to quit. Live, the exit is handed to the host and
  // quit_requested stays false; off Android the call is just logged.
  EXPECT_EQ(services_->quit_requested(), GetParam().quits);
  EXPECT_EQ(host_.calls, GetParam().host_calls);
}

INSTANTIATE_TEST_SUITE_P(Table, ConstantExit,
                         ::testing::Values(ExitCase{"test", BridgeMode::Test, true, {}},
                                           ExitCase{
                                               "off_android", BridgeMode::OffAndroid, false, {}},
                                           ExitCase{"live", BridgeMode::Live, false, {"exit"}}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(BridgeFixture, FirstConstantStaysTheInstance) {
  HostGateway& first = make_bridge(BridgeMode::Test);
  // Logs its start like the first one, hence the count of 2, but does not take the instance over.
  auto* second = world_->create_object("Constant2").add_component<HostGateway>();
  EXPECT_EQ(HostGateway::instance.get(), &first);
  EXPECT_EQ(world_.log().count("Constant Start"), 2u);
  world_->destroy(first.game_object());
  // Cleared at once, without a frame in between, and the second bridge does not move up although
  // it still exists.
  EXPECT_EQ(HostGateway::instance.get(), nullptr);
  // A HostGateway made after the first one is gone takes over.
  auto* third = world_->create_object("Constant3").add_component<HostGateway>();
  EXPECT_EQ(HostGateway::instance.get(), third);
  (void)second;
}

}  // namespace
}  // namespace corvane::game::testing

namespace corvane::game::testing {
namespace {

// A window's presenter, answered by the test: the player lets the stand-in run out or closes it.
class ScriptedPresenter final : public HostPresenter {
 public:
  explicit ScriptedPresenter(bool person) : person_(person) {}
  bool interactive() const override { return person_; }
  void show_toast(std::string_view) override {}
  void show_video_countdown(float seconds, std::function<void(bool)> done) override {
    shown_seconds.push_back(seconds);
    pending = std::move(done);
  }
  void show_confirm(std::string_view, std::function<void(bool)>) override {}
  void show_ad(std::string_view, float, std::function<void(bool, bool)>) override {}

  std::vector<float> shown_seconds;
  std::function<void(bool)> pending;

 private:
  bool person_;
};

struct StandInCase {
  const char* name;
  bool presenter;    // a window is there
  bool person;       // someone can answer it
  bool completed;    // how the stand-in ends, when one shows
  int stand_ins;     // stand-ins shown for the two presses
  // A sum of two weights: the first press adds 1 and the second 100, so 1 means that only the
  // first was paid, 101 both and 0 neither.
  int rewards;       // rewards paid
  const char* line;  // the line that tells how it ended, or ""
};

void PrintTo(const StandInCase& c, std::ostream* os) {
  *os << c.name;
}

class DesktopVideos : public BridgeFixture, public ::testing::WithParamInterface<StandInCase> {
 protected:
  // The presenter is a local of the test body, so AppServices must not keep its pointer for the
  // next test.
  void TearDown() override { AppServices::use_presenter(nullptr); }
};

TEST_P(DesktopVideos, AStandInVideoIsAChoice) {
  const StandInCase& c = GetParam();
  HostGateway& bridge = make_bridge(BridgeMode::OffAndroid);
  ScriptedPresenter presenter(c.person);
  if (c.presenter) AppServices::use_presenter(&presenter);
  int rewards = 0;
  bridge.open_video([&rewards] { ++rewards; });
  // A second press while the stand-in shows takes nothing over.
  bridge.open_video([&rewards] { rewards += 100; });
  if (presenter.pending) presenter.pending(c.completed);
  EXPECT_EQ(static_cast<int>(presenter.shown_seconds.size()), c.stand_ins);
  for (float s : presenter.shown_seconds) EXPECT_EQ(s, HostGateway::kStandInVideoSeconds);
  EXPECT_EQ(rewards, c.rewards);
  // The bridge has to be free again after either ending, or the next press would be refused as
  // already showing.
  EXPECT_FALSE(bridge.stand_in_showing());
  if (*c.line) {
    EXPECT_TRUE(world_.log().contains(c.line));
  }
  EXPECT_TRUE(host_.calls.empty()) << "the desktop asks no host";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesktopVideos,
    ::testing::Values(
        StandInCase{"watched_to_the_end", true, true, true, 1, 1,
                    "openVideo: a video is already showing"},
        StandInCase{"closed_early", true, true, false, 1, 0,
                    "openVideo: the video was closed, no reward"},
        // Headless: nobody watches, so each video completes at once, as runs always had it.
        StandInCase{"headless_presenter", true, false, true, 0, 101, ""},
        StandInCase{"no_window", false, false, true, 0, 101, ""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game::testing
