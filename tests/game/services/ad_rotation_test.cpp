/*
 * Drives the ads object through its messages, as the mission would, and reads the outcome from the
 * log and the scheduler's counters. A request picks a formation and asks its first network by
 * name; a network's glue with nothing to show passes the turn on with "rotate_ads", until an ad
 * shows, the formation ends or nobody answers. Each test chooses the platform first, then spawns
 * the object, then sends messages, because the services and stub networks have to be in place
 * before the components start.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "game/services/ad_network_glue.h"
#include "game/services/ad_scheduler.h"
#include "game/services/vendi_ad_network.h"

namespace corvane::game::testing {
namespace {

// The "ads_obj" object as the mission carries it; `glue` leaves out networks by type name.
std::string ads_object(const std::vector<std::string>& glue) {
  // Each glue brings its own leading comma, so an empty list still gives valid JSON with
  // "ads_calling" as the one component.
  std::string json = R"({"name": "ads", "tag": "ads_obj", "components": [{"type": "ads_calling"})";
  for (const auto& g : glue) json += R"(, {"type": ")" + g + R"("})";
  return json + "]}";
}

const std::vector<std::string> kAllGlue = {"vendi_implementation", "adcolony_implementation",
                                           "vungle_implementation", "cb_implementation"};

class AdRotation : public AdsFixture {
 protected:
  GameObject& make_ads(const std::vector<std::string>& glue = kAllGlue) {
    GameObject& ads = world_.spawn(ads_object(glue));
    run_for(1.0f);  // started, and the stub placements have their ads ready
    // Drops the start-up lines, so that a test reads just what its own requests wrote.
    world_.log().clear();
    return ads;
  }
  AdScheduler& scheduler(GameObject& ads) { return *ads.get_component<AdScheduler>(); }
  void request(GameObject& ads) { world_->send(ads, Name("start_ad")); }
  // Recovers the order of networks from the log. The prefix is 20 characters long, so the name
  // starts at index 20 and runs to the next space: "ads_calling: asking show_vendi_ad ..." gives
  // "show_vendi_ad". Without a later space the count becomes huge and substr stops at the end of
  // the line.
  std::vector<std::string> asked() {
    std::vector<std::string> names;
    for (const auto& l : lines_starting("ads_calling: asking "))
      names.push_back(l.substr(20, l.find(' ', 20) - 20));
    return names;
  }
};

struct RotationCase {
  const char* name;
  bool phone;
  // Used on the phone only. An empty text means that each network has an ad, and a named network
  // overrides "*", as in "*=fails,cb=has-ad".
  const char* answers;  // the stub networks' answers
  std::vector<std::string> glue;
  std::vector<std::string> asked;  // networks asked, in order
  const char* last_line;           // how the request ended
};

void PrintTo(const RotationCase& c, std::ostream* os) {
  *os << c.name;
}

class Rotations : public AdRotation, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(Rotations, WalkTheFormationOnceAndStopAtTheFirstAd) {
  const RotationCase& c = GetParam();
  if (c.phone) {
    on_phone(c.answers);
  } else {
    on_desktop();
  }
  GameObject& ads = make_ads(c.glue);
  // The whole walk happens inside this send: the checks below run before another frame does.
  request(ads);
  EXPECT_EQ(asked(), c.asked);
  ASSERT_FALSE(world_.log().lines().empty());
  EXPECT_EQ(world_.log().lines().back(), c.last_line);
  // Nothing keeps going on its own afterwards.
  const size_t lines = lines_starting("ads_calling: ").size();
  run_for(1.0f);
  EXPECT_EQ(lines_starting("ads_calling: ").size(), lines);
}

const std::vector<std::string> kFullWalk = {"show_vendi_ad", "PlayAd_adcolony",
                                            "show_vungle_talvex", "show_CB_ins", "show_CB_home"};

// A network without an ad and a missing glue end differently. With "*=none" and all glue, each
// step passes the turn on and the walk reaches "done". In middle_glue_missing vendi and adcolony
// pass it on, then nobody takes show_vungle_talvex, so nothing sends the next "rotate_ads" and cb
// is not asked although its glue is there. On the desktop the glue is present without networks,
// and the turn still goes through all five names.
INSTANTIATE_TEST_SUITE_P(
    Table, Rotations,
    ::testing::Values(
        RotationCase{"first_network_shows",
                     true,
                     "",
                     kAllGlue,
                     {"show_vendi_ad"},
                     "show_vendi_ad: showing an ad on vendi placement corvane_interstitial"},
        RotationCase{
            "second_network_shows",
            true,
            "vendi=none",
            kAllGlue,
            {"show_vendi_ad", "PlayAd_adcolony"},
            "PlayAd_adcolony: showing an ad on adcolony placement corvane_zone_interstitial"},
        RotationCase{"nothing_anywhere", true, "*=none", kAllGlue, kFullWalk,
                     "ads_calling: rotate_ads, done: no network had an ad to show"},
        RotationCase{"failures_pass_the_turn",
                     true,
                     "*=fails,cb=has-ad",
                     kAllGlue,
                     {"show_vendi_ad", "PlayAd_adcolony", "show_vungle_talvex", "show_CB_ins"},
                     "show_CB_ins: showing an ad on cb placement Default"},
        RotationCase{"desktop_has_no_networks", false, "", kAllGlue, kFullWalk,
                     "ads_calling: rotate_ads, done: no network had an ad to show"},
        RotationCase{"first_glue_missing",
                     true,
                     "",
                     {"adcolony_implementation"},
                     {"show_vendi_ad"},
                     "ads_calling: nobody answers show_vendi_ad, the rotation ends here"},
        RotationCase{"middle_glue_missing",
                     true,
                     "*=none",
                     {"vendi_implementation", "adcolony_implementation", "cb_implementation"},
                     {"show_vendi_ad", "PlayAd_adcolony", "show_vungle_talvex"},
                     "ads_calling: nobody answers show_vungle_talvex, the rotation ends here"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(AdRotation, FormationsAdvanceOneTwoThreeOne) {
  on_phone("*=none");
  GameObject& ads = make_ads();
  std::vector<int32_t> used;
  for (int i = 0; i < 4; ++i) {
    request(ads);
    // Read after each request: the counter goes 1, 2, 3 and wraps to 1, not to 0.
    used.push_back(scheduler(ads).formation_counter());
    EXPECT_EQ(scheduler(ads).ad_counter(), 0);  // each walk ended
    EXPECT_EQ(scheduler(ads).debugging_text(), "done  ");
  }
  EXPECT_EQ(used, (std::vector<int32_t>{1, 2, 3, 1}));
  EXPECT_EQ(lines_starting("ads_calling: start_ad, formation ").size(), 4u);
  EXPECT_EQ(asked().size(), 4 * kFullWalk.size());
}

TEST_F(AdRotation, ARequestDuringARotationStartsOverWithTheNextFormation) {
  on_phone("*=none");
  GameObject& ads = make_ads({});  // no glue: each step waits for a "rotate_ads"
  AdScheduler& s = scheduler(ads);
  request(ads);
  // The test plays the glue's part. The request asked index 0, and two turns move the counter to
  // 2, which is show_vungle_talvex.
  world_->send(ads, Name("rotate_ads"));
  world_->send(ads, Name("rotate_ads"));
  EXPECT_EQ(s.ad_counter(), 2);
  EXPECT_EQ(s.debugging_text(), "call send successful   show_vungle_talvex  2");
  request(ads);
  EXPECT_EQ(s.formation_counter(), 2);
  EXPECT_EQ(s.ad_counter(), 0);
  // The new formation has to replace the half-used one; appending to it would make the list too
  // long here.
  EXPECT_EQ(s.selected_formation().size(), AdScheduler::kNetworksPerFormation);
  EXPECT_EQ(s.selected_formation().front(), Name("show_vendi_ad"));
}

TEST_F(AdRotation, AStrayRotateBeforeAnyRequestEndsQuietly) {
  // The stub networks all have an ad here, so the empty list below comes from there being no
  // chosen formation, not from a lack of ads.
  on_phone();
  GameObject& ads = make_ads();
  world_->send(ads, Name("rotate_ads"));
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(scheduler(ads).ad_counter(), 0);
}

TEST_F(AdRotation, TheReleaseRequestAsksOneNetworkOutsideTheRotation) {
  // Only vendi is out of ads. A miss in the rotation would go on to adcolony, but the release
  // request stops with "skipped" and asks nobody else.
  on_phone("vendi=none");
  GameObject& ads = make_ads();
  world_->send(ads, Name("start_ad_dev"));
  EXPECT_TRUE(world_.log().contains("show_vendi_ad_dev: vendi has no ad to show, skipped"));
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(scheduler(ads).debugging_text(), "dev ads start has been called");
}

// The mission asks for the release ad before the glue's start has connected its network.
struct EarlyReleaseCase {
  const char* name;
  bool phone;
  const char* answers;
  std::vector<std::string> lines;  // the request's lines, in order
};

void PrintTo(const EarlyReleaseCase& c, std::ostream* os) {
  *os << c.name;
}

class EarlyReleaseRequests : public AdRotation,
                             public ::testing::WithParamInterface<EarlyReleaseCase> {};

TEST_P(EarlyReleaseRequests, WaitForTheNetworkAndNameIt) {
  const EarlyReleaseCase& c = GetParam();
  if (c.phone) {
    on_phone(c.answers);
  } else {
    on_desktop();
  }
  // Spawned directly, because make_ads runs a second of frames and the network could be connected
  // before the request arrives.
  GameObject& ads = world_.spawn(ads_object(kAllGlue));
  world_->send(ads, Name("start_ad_dev"));
  // Longer than the glue's own waiting time, so a request that is never served has also been given
  // up by the checks.
  run_for(AdNetworkGlue::kConnectWaitSeconds + 1.0f);
  EXPECT_EQ(lines_starting("show_vendi_ad_dev: "), c.lines);
  // In each row the request must be used up, whether it showed an ad, was skipped or met no
  // network.
  EXPECT_FALSE(ads.get_component<VendiAdNetwork>()->request_waiting());
}

INSTANTIATE_TEST_SUITE_P(
    Table, EarlyReleaseRequests,
    ::testing::Values(EarlyReleaseCase{"shown_once_connected",
                                       true,
                                       "",
                                       {"show_vendi_ad_dev: waiting for vendi to connect",
                                        "show_vendi_ad_dev: showing an ad on vendi placement "
                                        "corvane_release_interstitial"}},
                      EarlyReleaseCase{"nothing_ready_gives_up",
                                       true,
                                       "vendi=none",
                                       {"show_vendi_ad_dev: waiting for vendi to connect",
                                        "show_vendi_ad_dev: vendi has no ad to show, skipped"}},
                      EarlyReleaseCase{
                          "desktop_names_the_missing_network",
                          false,
                          "",
                          {"show_vendi_ad_dev: no vendi ad network on this platform, skipped"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(AdRotation, TheShownAdRunsOutAndItsPlacementGetsReadyAgain) {
  on_phone("*=none,vungle=has-ad");
  GameObject& ads = make_ads();
  request(ads);
  EXPECT_TRUE(world_.log().contains(
      "show_vungle_talvex: showing an ad on vungle placement CORVANE_INTERSTITIAL-0000001"));
  // Long enough for the stub ad to finish and the placement to get its next one ready; the second
  // request depends on both.
  run_for(3.0f);
  EXPECT_TRUE(world_.log().contains(
      "Ad finished - placementID CORVANE_INTERSTITIAL-0000001, was call to action clicked:False, "
      "is completed view:True"));
  world_.log().clear();
  request(ads);  // formation 2, the same order
  EXPECT_EQ(world_.log().lines().back(),
            "show_vungle_talvex: showing an ad on vungle placement CORVANE_INTERSTITIAL-0000001");
}

}  // namespace
}  // namespace corvane::game::testing
