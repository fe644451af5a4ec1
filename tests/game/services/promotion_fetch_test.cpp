/*
 * Checks the component that fetches a page over HTTP and, if the body is one acceptable address,
 * puts it into process_state().links.more_games_alt. The fixture runs a local server: serve() sets
 * the answer, make_fetcher() plants a known link and spawns the component, and stepping frames
 * lets the request start and finish. Results are read from the link and from the log. A table
 * covers accepted and refused answers, and single tests cover repeated fetches, the page address,
 * the platform and scene loads.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ads_fixture.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/test_http_server.h"
#include "game/services/more_games_fetcher.h"

namespace corvane::game::testing {
namespace {

// No answer in these tests contains this link, so finding it afterwards proves that nothing
// replaced it.
constexpr const char* kOldLink = "market://search?q=pub:Corvane";

class PromotionFetch : public AdsFixture {
 protected:
  // Every page the fetcher may draw answers the same.
  void serve(int status, const std::string& body) {
    for (int n = 1; n <= 3; ++n)
      server_.set_page("/more_games/a/" + std::to_string(n) + ".html", status, body);
  }
  // The old link is planted before the spawn, so it is in place when the component starts.
  // std::to_string(2.0f) gives "2.000000", which is a valid JSON number.
  GameObject& make_fetcher(float timeout = 2.0f) {
    process_state().links.more_games_alt = kOldLink;
    GameObject& o = world_.spawn(R"({"name": "promo", "components": [{"type": "remote_more_games",
        "server_address": ")" + server_.url("/") +
                                 R"(", "timeout_seconds": )" + std::to_string(timeout) + "}]}");
    return o;
  }
  // googletest builds a new fixture object for each test, so pages set in one test are gone in the
  // next.
  corvane::test::TestHttpServer server_;
};

struct AnswerCase {
  const char* name;
  int status;  // 0: the server never answers
  std::string body;
  std::string link_after;  // empty: the old link stays
};

// googletest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class Answers : public PromotionFetch, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, OnlyOnePlainAddressReplacesTheLink) {
  const AnswerCase& c = GetParam();
  on_phone();
  serve(c.status, c.body);
  // The silent case gets a short limit, so it gives up after 0.3 seconds instead of 2.
  make_fetcher(c.status == 0 ? 0.3f : 2.0f);
  step(3);  // start, then the answer on the next frame
  const std::string expected = c.link_after.empty() ? kOldLink : c.link_after;
  EXPECT_EQ(process_state().links.more_games_alt, expected);
  // A refused answer must still have been asked for. Without this check, a fetcher that never
  // sends a request would pass all the rows that keep the old link.
  ASSERT_EQ(lines_starting("remote_more_games: fetching http://127.0.0.1:").size(), 1u);
  const auto outcome =
      lines_starting(c.link_after.empty() ? "remote_more_games: kept the old link: "
                                          : "remote_more_games: more_games_link1 is now ");
  EXPECT_EQ(outcome.size(), 1u);
}

// Surrounding blanks and line ends are trimmed, then exactly one https or market address must
// remain. A good body does not help a 404 or 500, and the oversize body has 20 + 4000 = 4020
// characters. Shell characters such as $( ; ` and | cause a refusal, while & and ? must pass
// because store addresses use them.
INSTANTIATE_TEST_SUITE_P(
    Table, Answers,
    ::testing::Values(
        AnswerCase{"web_address", 200, "https://example.com/more-games",
                   "https://example.com/more-games"},
        AnswerCase{"store_address_trimmed", 200, "  market://search?q=pub:Other&c=apps\r\n",
                   "market://search?q=pub:Other&c=apps"},
        AnswerCase{"not_found", 404, "https://example.com/404", ""},
        AnswerCase{"server_error", 500, "https://example.com/", ""},
        AnswerCase{"oversize", 200, "https://example.com/" + std::string(4000, 'a'), ""},
        AnswerCase{"no_answer_in_time", 0, "", ""}, AnswerCase{"empty", 200, " \n", ""},
        AnswerCase{"two_lines", 200, "https://a.example.com/\nhttps://b.example.com/", ""},
        AnswerCase{"two_words", 200, "https://a.example.com/ https://b.example.com/", ""},
        AnswerCase{"file_address", 200, "file:///etc/passwd", ""},
        AnswerCase{"javascript_address", 200, "javascript:alert(1)", ""},
        AnswerCase{"javascript_plain", 200, "javascript:void", ""},
        AnswerCase{"command_substitution", 200, "https://example.com/$(reboot)", ""},
        AnswerCase{"command_separator", 200, "https://example.com/a;reboot", ""},
        AnswerCase{"backticks", 200, "https://example.com/`id`", ""},
        AnswerCase{"pipe", 200, "https://example.com/a|sh", ""},
        AnswerCase{"markup", 200, "<a href=\"https://example.com/\">games</a>", ""},
        AnswerCase{"web_without_host", 200, "https:///path", ""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(PromotionFetch, ANewAnswerReplacesTheLinkForTheRestOfTheRun) {
  on_phone();
  serve(200, "https://example.com/first");
  GameObject& o = make_fetcher();
  step(3);
  EXPECT_EQ(process_state().links.more_games_alt, "https://example.com/first");
  // The second answer fails, and the link must stay at the first answer, not fall back to
  // kOldLink.
  serve(404, "");
  world_->send(o, Name("fetch"));
  step(3);
  EXPECT_EQ(process_state().links.more_games_alt, "https://example.com/first");
}

TEST_F(PromotionFetch, TheAddressIsBuiltFromTheAccountPrefixAndAPageNumber) {
  on_phone();
  serve(200, "https://example.com/x");
  GameObject& o = make_fetcher();
  step(3);
  auto* f = o.get_component<MoreGamesFetcher>();
  EXPECT_EQ(f->account_string(), server_.url("/") + "more_games/a/");
  // Cuts off the prefix to leave the page name. The number is drawn from 1 to 3, so the test must
  // accept all three.
  const std::string page = f->server_url().substr(f->account_string().size());
  EXPECT_TRUE(page == "1.html" || page == "2.html" || page == "3.html") << page;
}

TEST_F(PromotionFetch, AnAccountWithoutAPrefixFetchesNothing) {
  on_phone();
  process_state().links.more_games_alt = kOldLink;
  // Spawned without make_fetcher() because the account must be one that has no page prefix. The
  // missing "fetching" line shows that it stops before any request.
  world_.spawn(R"({"name": "promo", "components": [{"type": "remote_more_games", "account": 5}]})");
  step(3);
  EXPECT_TRUE(lines_starting("remote_more_games: fetching").empty());
  EXPECT_TRUE(
      world_.log().contains("remote_more_games: no page prefix for account 5, nothing fetched"));
}

TEST_F(PromotionFetch, OffThePhoneNothingIsFetched) {
  on_desktop();
  // A good page is served on purpose: the link then stays because nobody asked, not because the
  // answer was refused. Not even a "kept the old link" line may appear.
  serve(200, "https://example.com/x");
  make_fetcher();
  step(3);
  EXPECT_EQ(process_state().links.more_games_alt, kOldLink);
  EXPECT_TRUE(lines_starting("remote_more_games:").empty());
}

// A kept object fetches again after each scene load; once it is gone, loads ask nothing.
TEST_F(PromotionFetch, EverySceneLoadFetchesWhileTheComponentLives) {
  on_phone();
  serve(200, "https://example.com/x");
  GameObject& o = make_fetcher();
  // Without this the scene load would remove the object, and the second fetch could not happen.
  o.set_keep_across_scenes(true);
  step(3);
  SceneManager& scenes = world_->system<SceneManager>();
  ASSERT_EQ(scenes.load_scene_now("health"), std::nullopt);
  step(3);
  // One fetch from the start and one from the scene load.
  EXPECT_EQ(lines_starting("remote_more_games: fetching").size(), 2u);
  world_->destroy(o);
  // The frame lets the destruction take effect before the next load. The count then has to stay at
  // 2, so a dead component no longer reacts to loads.
  step();
  ASSERT_EQ(scenes.load_scene_now("health"), std::nullopt);
  step(3);
  EXPECT_EQ(lines_starting("remote_more_games: fetching").size(), 2u);
}

}  // namespace
}  // namespace corvane::game::testing
