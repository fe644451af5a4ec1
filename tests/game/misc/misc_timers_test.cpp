// Behaviours that remove or hide their object after a while, and the blinker.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/game_object.h"
#include "engine/ui/text.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

constexpr float kDt = 0.1f;

struct TimedCase {
  const char* name;
  const char* json;
  float still_there_at;  // seconds of play
  float gone_at;
  bool removed;  // destroyed, rather than deactivated
};

class TimedBehaviour : public ::testing::TestWithParam<TimedCase> {
 protected:
  corvane::testing::TestWorld w;
};

bool present(GameObject* o, bool removed) {
  return removed ? !o->destroyed() : o->active_self();
}

TEST_P(TimedBehaviour, GoesAtItsTimeAndNotBefore) {
  const TimedCase& c = GetParam();
  GameObject& o = w.spawn(c.json);
  Ref<GameObject> handle(&o);
  w.run_for(c.still_there_at, kDt);
  ASSERT_TRUE(handle);
  EXPECT_TRUE(present(handle.get(), c.removed));
  w.run_for(c.gone_at - c.still_there_at, kDt);
  if (c.removed)
    EXPECT_FALSE(handle);
  else
    EXPECT_FALSE(handle->active_self());
}

INSTANTIATE_TEST_SUITE_P(
    Misc, TimedBehaviour,
    ::testing::Values(
        TimedCase{"destroy_lifetime_default", R"({"name":"o","components":[{"type":"Destroy"}]})",
                  1.9f, 2.2f, true},
        TimedCase{"destroy_lifetime_1",
                  R"({"name":"o","components":[{"type":"Destroy","lifetime":1}]})", 0.9f, 1.2f,
                  true},
        TimedCase{"destroy_after_default",
                  R"({"name":"o","components":[{"type":"destroy_after"}]})", 0.2f, 0.5f, true},
        TimedCase{"diable_after_default", R"({"name":"o","components":[{"type":"diable_after"}]})",
                  1.4f, 1.6f, false},
        TimedCase{"diable_after_3s",
                  R"({"name":"o","components":[{"type":"diable_after","disable_after":3}]})", 2.9f,
                  3.1f, false}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Each activation asks once and every request fires: an object hidden early and shown again
// goes when the earlier request comes due, and the later one hides it again after a re-show.
TEST(DisableAfter, EveryActivationsRequestFires) {
  corvane::testing::TestWorld w;
  GameObject& o = w.spawn(R"({"name":"o","components":[{"type":"diable_after"}]})");
  w.run_for(0.9f, kDt);
  o.set_active(false);
  w.run_for(0.1f, kDt);
  o.set_active(true);  // re-activated 1 s after the first activation
  w.run_for(0.4f, kDt);
  EXPECT_TRUE(o.active_self());
  w.run_for(0.2f, kDt);  // 1.6 s: the first request hid it
  EXPECT_FALSE(o.active_self());
  o.set_active(true);
  w.run_for(0.8f, kDt);  // 2.4 s
  EXPECT_TRUE(o.active_self());
  w.run_for(0.2f, kDt);  // 2.6 s: the re-activation's own request
  EXPECT_FALSE(o.active_self());
}

TEST(DisableAfter, RunsOnGameTimeSoAPauseHoldsIt) {
  corvane::testing::TestWorld w;
  GameObject& o = w.spawn(R"({"name":"o","components":[{"type":"diable_after"}]})");
  w->time().set_time_scale(0);
  w.run_for(5, kDt);
  EXPECT_TRUE(o.active_self());
  w->time().set_time_scale(1);
  w.run_for(1.6f, kDt);
  EXPECT_FALSE(o.active_self());
}

// Hidden for the first half of each second, shown for the second half.
TEST(BlinkingText, HalfASecondHiddenThenHalfShown) {
  corvane::testing::TestWorld w;
  GameObject& o = w.spawn(
      R"({"name":"o","components":[{"type":"Text","text":"RELOADING"},{"type":"BlinkingText"}]})");
  auto* text = o.get_component<Text>();
  struct {
    float at;
    bool shown;
  } const expected[] = {{0.25f, false}, {0.75f, true},  {1.25f, false},
                        {1.75f, true},  {2.25f, false}, {2.75f, true}};
  float now = 0;
  for (const auto& e : expected) {
    w.run_for(e.at - now, 0.05f);
    now = e.at;
    EXPECT_EQ(text->enabled(), e.shown) << "at " << e.at << " s";
  }
  // A fresh activation starts hidden again.
  o.set_active(false);
  o.set_active(true);
  EXPECT_FALSE(text->enabled());
}

}  // namespace
}  // namespace corvane::game
