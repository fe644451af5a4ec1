/*
 * Checks the promotion components: a banner area that shows one of its children, a line of turning
 * phrases, the store links, and the buttons that open a store page. The tests spawn them from JSON
 * and drive them with messages through world_->send() or by letting time run. Results are read
 * from the objects, from process_state().links and from the log, where an opened address shows up
 * as an open_url line. The platform is chosen first, because opening a page depends on it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ads_fixture.h"
#include "engine/ui/text.h"
#include "game/services/links.h"
#include "game/services/promotion_banner.h"
#include "game/services/promotion_phrases.h"

namespace corvane::game::testing {
namespace {

class PromotionPanels : public AdsFixture {};

TEST_F(PromotionPanels, EveryScreenChangeShowsExactlyOneBanner) {
  on_phone();
  GameObject& area = world_.spawn(R"({"name": "banners",
      "components": [{"type": "custom_banner", "banners": ["a", "b", "c"]}],
      "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
  step();
  // The JSON gives no tag, so the component must have set it on its own object.
  EXPECT_TRUE(area.compare_tag(Name("custom_banner")));
  auto* banner = area.get_component<PromotionBanner>();
  // The test does not fix which banner comes up, only that there is one and its index is from 0 to
  // 2. Five rounds also show that the previous banner is hidden each time.
  for (int i = 0; i < 5; ++i) {
    world_->send(area, Name("screen_change"));
    // Counts the banners that find() returns. All three children exist throughout, so the count
    // works only because hidden ones are not found.
    int shown = 0;
    for (const char* n : {"banners/a", "banners/b", "banners/c"})
      shown += world_->find(n) != nullptr;
    EXPECT_EQ(shown, 1);
    ASSERT_GE(banner->shown_index(), 0);
    EXPECT_LT(banner->shown_index(), 3);
  }
  // Closing switches off the whole area, not just the banner on show.
  world_->send(area, Name("close_btn_banner"));
  EXPECT_FALSE(area.active_self());
}

TEST_F(PromotionPanels, NoBannersOrPhrasesDoNothing) {
  on_phone();
  GameObject& area = world_.spawn(R"({"name": "banners", "components": [{"type": "custom_banner"},
                       {"type": "custom_banner_timer"}]})");
  step();
  world_->send(area, Name("screen_change"));
  // Seven seconds is longer than two turns of three seconds, so a timer that ran on an empty list
  // would have moved the counter. An index of -1 means that no banner was ever shown.
  run_for(7.0f);
  EXPECT_EQ(area.get_component<PromotionBanner>()->shown_index(), -1);
  EXPECT_EQ(area.get_component<PromotionPhrases>()->counter(), 0);
}

TEST_F(PromotionPanels, PhrasesTurnEveryThreeSecondsRoundAndRound) {
  on_phone();
  // Keep the key spelled "pharses", as that is the name the component reads. The text_field "."
  // stands for the object itself, whose Text is read below.
  GameObject& line = world_.spawn(R"({"name": "line", "components": [
      {"type": "RectTransform"}, {"type": "Text", "text": ""},
      {"type": "custom_banner_timer", "pharses": ["one", "two"], "text_field": "."}]})");
  step();
  auto* text = line.get_component<Text>();
  // The text starts empty and the first phrase comes after a full turn: "one" at 3 seconds, "two"
  // at 6, and "one" again at 9.
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    run_for(3.0f);
    seen += text->get_text() + " ";
  }
  EXPECT_EQ(seen, "one two one ");
}

// more_games is the expected value of two links, since more_games_alt starts out equal to it.
struct LinkCase {
  const char* name;
  int plate_form;
  const char* rate_us;
  const char* more_games;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreFamilies : public AdsFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(StoreFamilies, LinksFollowTheStoreFamily) {
  const LinkCase& c = GetParam();
  on_phone();
  world_.spawn(R"({"name": "links", "components": [{"type": "links", "plate_form": )" +
               std::to_string(c.plate_form) + "}]}");
  step();
  EXPECT_EQ(process_state().links.rate_us, c.rate_us);
  EXPECT_EQ(process_state().links.more_games, c.more_games);
  EXPECT_EQ(process_state().links.more_games_alt, c.more_games);
  EXPECT_EQ(process_state().links.privacy, "https://example.com/corvane/privacy");
}

// For plate_form 1 the second address is the first with &showAll=1 added, whereas plate_form 0
// uses a search by publisher.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreFamilies,
    ::testing::Values(
        LinkCase{"android", 0, "market://details?id=com.corvane.game",
                 "market://search?q=pub:Corvane"},
        LinkCase{"amazon", 1, "https://www.amazon.com/gp/mas/dl/android?p=com.corvane.game",
                 "https://www.amazon.com/gp/mas/dl/android?p=com.corvane.game&showAll=1"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(PromotionPanels, StoreButtonsOpenPackagePagesAndRefuseAnythingElse) {
  on_phone();
  GameObject& o = world_.spawn(R"({"name": "games", "components": [{"type": "open_adv_games"}]})");
  world_->send(o, Name("open_link"), Value(std::string_view("com.example.tanks")));
  EXPECT_TRUE(world_.log().contains("[services] open_url market://details?id=com.example.tanks"));
  // An & would add a second parameter to the store address, so the whole text is refused, not
  // shortened to "com.x". The final count of 1 shows that nothing was opened for it.
  world_->send(o, Name("open_link"), Value(std::string_view("com.x&referrer=evil")));
  EXPECT_TRUE(world_.log().contains("open_link: 'com.x&referrer=evil' is not a package id"));
  EXPECT_EQ(lines_starting("[services] open_url").size(), 1u);
}

TEST_F(PromotionPanels, TheBannerOpensPackagePagesOnlyOnThePhone) {
  on_desktop();
  GameObject& area =
      world_.spawn(R"({"name": "banners", "components": [{"type": "custom_banner"}]})");
  // The same id opens a page on the phone in the test above, so the empty log here is due to the
  // platform alone.
  world_->send(area, Name("open_link"), Value(std::string_view("com.example.tanks")));
  EXPECT_TRUE(lines_starting("[services] open_url").empty());
}

}  // namespace
}  // namespace corvane::game::testing
