/*
 * Checks when the post-release gate, process_state().dev_release, opens and what depends on it. A
 * read_date component compares the services' clock with a release date, looks at the stored
 * levels_unlocked and dev_rel keys, and writes the outcome to both dev_release and dev_rel. The
 * clock and the preferences must therefore be set before that component is spawned. Further tests
 * follow the open or closed gate into the menu's closing ad and into objects carrying can_enable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <ostream>
#include <string>

#include "ads_fixture.h"
#include "game/services/rate_us_panel.h"

namespace corvane::game::testing {
namespace {

// std::tm counts years from 1900 and months from 0, so 2016-5-28 becomes tm_year 116 and tm_mon 4.
// timegm reads the fields as UTC, which keeps the result independent of the machine's time zone.
std::chrono::system_clock::time_point utc_day(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 23;  // late in the day: still that day in UTC
  return std::chrono::system_clock::from_time_t(timegm(&t));
}

class ReleaseGate : public AdsFixture {
 protected:
  void today(int year, int month, int day) {
    const auto t = utc_day(year, month, day);
    // The lambda holds its own copy of the time, so the clock stays frozen at that moment after
    // this method returns.
    services_->set_clock([t] { return t; });
  }
};

struct GateCase {
  const char* name;
  int year, month, day;
  int levels_unlocked;  // -1: never stored
  int dev_rel;          // -1: never stored
  bool open;
  int dev_rel_after;
};

void PrintTo(const GateCase& c, std::ostream* os) {
  *os << c.name;
}

class GateDays : public ReleaseGate, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateDays, OpenFromTheReleaseDayForPlayersPastLevelTwo) {
  const GateCase& c = GetParam();
  on_phone();
  today(c.year, c.month, c.day);
  // A negative value leaves the key absent, which is a different starting point from a stored 0.
  if (c.levels_unlocked >= 0) Prefs::set_int("levels_unlocked", c.levels_unlocked);
  if (c.dev_rel >= 0) Prefs::set_int("dev_rel", c.dev_rel);
  world_.spawn(R"({"name": "gate", "components": [{"type": "read_date"}]})");
  EXPECT_EQ(process_state().dev_release, c.open);
  // No row expects the fallback -7, so a key that was never written fails here; a closed gate must
  // store 0.
  EXPECT_EQ(Prefs::get_int("dev_rel", -7), c.dev_rel_after);
}

// The rows with another year guard against comparing months alone: January 2017 is open although 1
// is less than 5, and December 2015 is closed although 12 is greater. Levels 2 and 3 mark the two
// sides of the progress condition.
INSTANTIATE_TEST_SUITE_P(
    Table, GateDays,
    ::testing::Values(GateCase{"day_before", 2016, 5, 27, 5, -1, false, 0},
                      GateCase{"release_day", 2016, 5, 28, 5, -1, true, 1},
                      GateCase{"next_month", 2016, 6, 1, 3, 0, true, 1},
                      GateCase{"next_year_early_month", 2017, 1, 1, 3, -1, true, 1},
                      GateCase{"earlier_year_later_month", 2015, 12, 31, 9, -1, false, 0},
                      GateCase{"level_three_not_unlocked", 2024, 3, 3, 2, -1, false, 0},
                      GateCase{"fresh_install", 2024, 3, 3, -1, -1, false, 0},
                      // Latched: the stored flag opens it even with the date set back.
                      GateCase{"stored_flag_date_set_back", 2010, 1, 1, 0, 1, true, 1}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(ReleaseGate, TheReleaseDateIsASceneSetting) {
  on_phone();
  today(2030, 1, 1);
  Prefs::set_int("levels_unlocked", 5);
  world_.spawn(R"({"name": "gate", "components": [{"type": "read_date", "expected_year": 2030,
                   "expected_month": 1, "expected_date": 2}]})");
  EXPECT_FALSE(process_state().dev_release);
}

// The menu's way out asks for the post-release ad only once the gate is open.
TEST_F(ReleaseGate, NoPostReleaseAdBeforeTheReleaseDate) {
  for (bool released : {false, true}) {
    SCOPED_TRACE(released ? "released" : "before release");
    on_phone();
    // Both rounds run in one fixture, so stored keys and recorded messages are cleared to keep the
    // first round from deciding the second.
    Prefs::reset_fallback();
    today(2016, released ? 6 : 5, released ? 1 : 27);
    Prefs::set_int("levels_unlocked", 4);
    world_.clear_messages();
    GameObject& ads = world_.spawn(
        R"({"name": "ads", "tag": "ads_obj", "components": [{"type": "read_date"},
             {"type": "ads_calling"}, {"type": "vendi_implementation"}]})");
    GameObject& panel =
        world_.spawn(R"({"name": "rate", "components": [{"type": "rate_us_panel"}]})");
    step();
    world_->send(panel, Name("close_main_menu_pressed"));
    EXPECT_EQ(world_.messages_named("start_ad_dev").size(), released ? 1u : 0u);
    EXPECT_TRUE(services_->quit_requested());
    world_->destroy(ads);
    world_->destroy(panel);
    step();
  }
}

TEST_F(ReleaseGate, GatedObjectsShowOnlyOnceTheGateIsOpen) {
  on_phone();
  GameObject& gated = world_.spawn(R"({"name": "extra", "components": [{"type": "can_enable"}]})");
  EXPECT_FALSE(gated.active_self());  // hidden as soon as it is shown
  process_state().dev_release = true;
  gated.set_active(true);
  step();
  EXPECT_TRUE(gated.active_self());
}

}  // namespace
}  // namespace corvane::game::testing
