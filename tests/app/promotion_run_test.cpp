// The menu's promotion corner, played headless on the phone: the banner opens the link the
// promotion server gave (or the old one when no server answers, with no error), the phrases
// rotate in the player's language, and the store-page buttons open their pages.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/app_fixture.h"
#include "app/autopilot/ui_controls.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/input/input_system.h"
#include "engine/runtime/log.h"
#include "engine/services/test_http_server.h"
#include "engine/ui/text.h"

namespace corvane::app {
namespace {

constexpr int kTapFinger = 5;
constexpr const char* kFetched = "https://play.google.com/store/apps/dev?id=corvane.promo";
// The publisher listing the menu's links start from.
constexpr const char* kOldLink = "market://search?q=pub:Corvane";

struct PromotionCase {
  const char* name;
  bool server_up;
  const char* lang;
  const char* second_phrase;  // the text shown once the rotation has moved on
};

void PrintTo(const PromotionCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuPromotion : public ::testing::TestWithParam<PromotionCase> {
 protected:
  static void tap(HeadlessRun& run, std::string_view path) {
    World& world = run.session().world();
    std::string why;
    auto at = control_centre(world, path, why);
    ASSERT_TRUE(at) << why;
    world.system<InputSystem>().touch_down(kTapFinger, *at);
    run.step();
    world.system<InputSystem>().touch_up(kTapFinger, *at);
    run.step();
    run.step();
  }
  static size_t lines_containing(const LogCapture& log, std::string_view part) {
    size_t n = 0;
    for (const std::string& line : log.lines()) n += line.find(part) != std::string::npos;
    return n;
  }
  testing::TempDir dir_;
};

TEST_P(MenuPromotion, TheBannerOpensTheLinkTheServerGave) {
  const PromotionCase& c = GetParam();
  auto server = std::make_unique<corvane::test::TestHttpServer>();
  for (int n = 1; n <= 3; ++n)
    server->set_page("/more_games/a/" + std::to_string(n) + ".html", 200,
                     std::string(kFetched) + "\n");
  const std::string address = server->url("/");
  if (!c.server_up) server.reset();  // the port stays, nobody listens there

  LogCapture log;
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.platform = "android";
  o.seed = 1;
  o.scene = "main_menu";
  o.lang = c.lang;
  o.frames = 100000;
  // Released: the store-page buttons show only from then on.
  o.prefs_in = dir_.write("prefs.json", R"({"main_menu_tut": 13, "dev_rel": 1})").string();
  o.host_config = dir_.write("host.json", R"({"promotion_server": ")" + address + R"("})").string();
  std::string error;
  auto run = HeadlessRun::create(o, error);
  ASSERT_TRUE(run) << error;
  // Two rotations: the phrase line has moved on to the second phrase.
  for (int i = 0; i < 6 * 60 + 30; ++i) run->step();

  World& world = run->session().world();
  const GameObject* phrases = world.find("Menu/adv_panel/phrases");
  ASSERT_NE(phrases, nullptr);
  EXPECT_EQ(phrases->get_component<Text>()->text, c.second_phrase);

  std::optional<std::string> banner;
  for (int n = 1; n <= 3 && !banner; ++n) {
    const std::string path = "Menu/adv_panel/banner/banner_" + std::to_string(n);
    if (world.find(path)) banner = path;
  }
  ASSERT_TRUE(banner) << "one banner shows";
  tap(*run, *banner);
  EXPECT_EQ(log.count(std::string("[services] open_url ") + (c.server_up ? kFetched : kOldLink)),
            1u);
  tap(*run, "Menu/adv_panel/game_1");
  tap(*run, "Menu/adv_panel/game_2");
  EXPECT_EQ(lines_containing(log, "open_url market://details?id=com.corvane.harbourstrike"), 1u);
  EXPECT_EQ(lines_containing(log, "open_url market://details?id=com.corvane.ridgepatrol"), 1u);
  if (!c.server_up) {
    EXPECT_EQ(log.count("remote_more_games: kept the old link: the server could not be reached"),
              1u);
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(line.find("rror"), std::string::npos) << line;
      EXPECT_EQ(line.find("Failed"), std::string::npos) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MenuPromotion,
                         ::testing::Values(PromotionCase{"fetched_link_english", true, "en",
                                                         "BRING A FRIEND TO THE LINE"},
                                           PromotionCase{"no_server_chinese", false, "zh",
                                                         "邀请好友一起守住防线"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::app
