// The mission autopilot: when aiming lands no hits it starts over and then gives the target up;
// runs that once stuck with a soldier in plain sight (or hidden for good) now end; and it uses
// the items it owns through the HUD's buttons, only when they help.
#include "app/autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "app/app_fixture.h"
#include "app/autopilot/aim_watch.h"
#include "app/autopilot/eyes.h"
#include "app/autopilot/mission_view.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "game/core/templates.h"
#include "game/enemies/wave_spawner.h"
#include "game/mission/mission_hud.h"
#include "game/player/player_health.h"

namespace corvane::app {
namespace {

// --- AimWatch ---

struct WatchCase {
  const char* name;
  bool shows_bar;     // the target has a health bar
  int hit_every;      // frames between hits (the bar shrinks); 0: never
  bool on_crosshair;  // the crosshair stays on it
  float seconds;      // watched this long, at 0.1 s a frame
  int re_aims, give_ups;
};
void PrintTo(const WatchCase& c, std::ostream* out) {
  *out << c.name;
}

class WatchRun : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchRun, VerdictsFollowTheHits) {
  const WatchCase& c = GetParam();
  World world;
  Ref<GameObject> target(&world.create_object("soldier"));
  AimWatch watch;
  constexpr float kDt = 0.1f;
  float health = 1;
  int re_aims = 0, give_ups = 0;
  const int frames = static_cast<int>(std::lround(c.seconds / kDt));
  for (int f = 1; f <= frames; ++f) {
    if (c.hit_every > 0 && f % c.hit_every == 0) health -= 0.01f;
    AimWatch::Sight sight{c.shows_bar ? health : -1.0f, c.on_crosshair};
    switch (watch.watch(target, sight, kDt)) {
      case AimWatch::Verdict::Keep:
        break;
      case AimWatch::Verdict::ReAim:
        ++re_aims;
        break;
      case AimWatch::Verdict::GiveUp:
        ++give_ups;
        break;
    }
  }
  EXPECT_EQ(re_aims, c.re_aims);
  EXPECT_EQ(give_ups, c.give_ups);
  EXPECT_EQ(watch.given_up(*target), c.give_ups > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchRun,
    ::testing::Values(
        // Hits every second: never re-aimed.
        WatchCase{"bar_shrinking", true, 10, false, 20, 0, 0},
        // Re-aims at 2.5 s and 5 s, gives up at 7.5 s.
        WatchCase{"bar_still", true, 0, false, 8, 2, 1},
        // A crosshair on a soldier whose bar never moves is no hit (shots blocked by cover).
        WatchCase{"bar_still_under_crosshair", true, 0, true, 8, 2, 1},
        WatchCase{"no_bar_under_crosshair", false, 0, true, 20, 0, 0},
        WatchCase{"no_bar_off_crosshair", false, 0, false, 8, 2, 1},
        // A hit every 3 s comes after each re-aim, so the target is never given up.
        WatchCase{"hits_too_rare", true, 30, false, 12, 4, 0}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(AimWatch, ANewTargetOrLostSightRestartsOrHoldsTheClock) {
  World world;
  Ref<GameObject> a(&world.create_object("a")), b(&world.create_object("b"));
  AimWatch watch;
  const AimWatch::Sight still{1.0f, false};
  auto watch_for = [&](const Ref<GameObject>& t, float seconds) {
    AimWatch::Verdict last = AimWatch::Verdict::Keep;
    for (float s = 0; s < seconds - 1e-4f; s += 0.1f) {
      last = watch.watch(t, still, 0.1f);
      if (last != AimWatch::Verdict::Keep) return last;
    }
    return last;
  };
  EXPECT_EQ(watch_for(a, 2.0f), AimWatch::Verdict::Keep);
  EXPECT_EQ(watch_for(b, 2.0f), AimWatch::Verdict::Keep) << "a new target starts a new clock";
  for (int i = 0; i < 50; ++i) watch.idle(0.1f);  // out of sight: the clock waits
  EXPECT_EQ(watch_for(b, 0.3f), AimWatch::Verdict::Keep);
  EXPECT_EQ(watch_for(b, 0.5f), AimWatch::Verdict::ReAim);
}

TEST(AimWatch, AGivenUpTargetIsTakenBackAfterAWhile) {
  World world;
  Ref<GameObject> a(&world.create_object("a"));
  AimWatch watch;
  AimWatch::Verdict v = AimWatch::Verdict::Keep;
  for (int i = 0; i < 200 && v != AimWatch::Verdict::GiveUp; ++i)
    v = watch.watch(a, {1.0f, false}, 0.1f);
  ASSERT_EQ(v, AimWatch::Verdict::GiveUp);
  for (int i = 0; i < 95; ++i) watch.idle(0.1f);
  EXPECT_TRUE(watch.given_up(*a));
  for (int i = 0; i < 10; ++i) watch.idle(0.1f);
  EXPECT_FALSE(watch.given_up(*a));
}

// --- Whole runs ---

Options autoplay_level(const testing::TempDir& dir, int level, uint64_t seed,
                       const std::string& prefs) {
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.autoplay = true;
  o.level = level;
  o.seed = seed;
  o.until_end = true;
  o.prefs_in = dir.write("prefs.json", prefs).string();
  return o;
}

struct StuckRun {
  const char* name;
  int level;
  uint64_t seed;
  double before;  // game seconds the run took (or was capped at) before the mend
  double bound;   // it must end within this now
};
void PrintTo(const StuckRun& c, std::ostream* out) {
  *out << c.name;
}

class OnceStuck : public ::testing::TestWithParam<StuckRun> {};

// Each of these ran on with the last soldier untouched: the view held pitched at a look limit by
// a learnt drag speed of the wrong sign, or a soldier hidden behind cover for good.
TEST_P(OnceStuck, EndsWithinTheBound) {
  const StuckRun& c = GetParam();
  ASSERT_LT(c.bound, c.before);
  testing::TempDir dir;
  std::string error;
  auto run = HeadlessRun::create(autoplay_level(dir, c.level, c.seed, "{}"), error);
  ASSERT_TRUE(run) << error;
  World& world = run->session().world();
  while (run->step() && world.time().time() < c.bound) {
  }
  const RunSummary s = run->summary();
  EXPECT_EQ(s.stopped_by, "end") << "still playing after " << s.game_seconds << " s";
  EXPECT_LT(s.game_seconds, c.bound);
  EXPECT_EQ(s.level, c.level);
}

INSTANTIATE_TEST_SUITE_P(Runs, OnceStuck,
                         ::testing::Values(StuckRun{"level_3_seed_2", 3, 2, 329, 150},
                                           StuckRun{"level_4_seed_20", 4, 20, 1198, 300},
                                           StuckRun{"level_5_seed_10", 5, 10, 1190, 300}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// --- Items ---

// Level 1 played by the autopilot up to a moment of the test's choosing, with items owned.
class Items : public ::testing::Test {
 protected:
  void start(int med_kits, int air_strikes, int coins = 0) {
    const std::string prefs = R"({"medic_pack_count": )" + std::to_string(med_kits) +
                              R"(, "air_strike_count": )" + std::to_string(air_strikes) +
                              R"(, "total_coins": )" + std::to_string(coins) + "}";
    std::string error;
    run_ = HeadlessRun::create(autoplay_level(dir_, 1, 1, prefs), error);
    ASSERT_TRUE(run_) << error;
    // Into play, and past the opening swing of the view.
    int playing = 0;
    for (int f = 0; f < 3000 && playing < 180; ++f) {
      ASSERT_TRUE(run_->step());
      const MissionView m = read_mission(world());
      if (m.has_hud && m.mode == game::HudMode::Playing) ++playing;
    }
    ASSERT_EQ(playing, 180) << "the mission never got going";
  }
  World& world() { return run_->session().world(); }
  int stored(const char* key) { return run_->session().store().get_int(key, -1); }
  game::PlayerHealth& player() {
    auto* p = world().find_object_of_type<game::PlayerHealth>();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  float shown_health() {
    const auto* gui = world().find_object_of_type<game::MissionHud>();
    return gui && gui->health_img ? gui->health_img->fill_amount : -1;
  }
  // Wounds the player to that damage (past any armour) with one heavy hit, as a soldier's would.
  void wound(float damage) {
    game::PlayerHealth& p = player();
    p.make_damage(damage - p.overall_damage());
    ASSERT_FLOAT_EQ(p.overall_damage(), damage);
  }
  void play(float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) ASSERT_TRUE(run_->step());
  }
  bool still_playing() { return read_mission(world()).mode == game::HudMode::Playing; }

  testing::TempDir dir_;
  std::unique_ptr<HeadlessRun> run_;
};

struct MedKitCase {
  const char* name;
  float damage;
  int owned;
  bool used;
};
void PrintTo(const MedKitCase& c, std::ostream* out) {
  *out << c.name;
}

class MedKit : public Items, public ::testing::WithParamInterface<MedKitCase> {};

TEST_P(MedKit, UsedBelowHalfHealthWhenOwned) {
  const MedKitCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(c.owned, 0));
  ASSERT_NO_FATAL_FAILURE(wound(c.damage));
  ASSERT_NEAR(shown_health(), 1 - c.damage / 100, 0.02f);
  play(1.5f);
  EXPECT_EQ(stored("medic_pack_count"), c.used ? c.owned - 1 : c.owned);
  EXPECT_EQ(player().overall_damage(), c.used ? 0 : c.damage);
  EXPECT_TRUE(still_playing()) << "the store was opened, or the mission ended";
}

INSTANTIATE_TEST_SUITE_P(Cases, MedKit,
                         ::testing::Values(MedKitCase{"below_half", 60, 2, true},
                                           MedKitCase{"above_half", 40, 2, false},
                                           MedKitCase{"none_owned", 60, 0, false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

struct AirStrikeCase {
  const char* name;
  int extra_soldiers;  // placed beside a soldier in sight
  int owned;
  bool called;
};
void PrintTo(const AirStrikeCase& c, std::ostream* out) {
  *out << c.name;
}

class AirStrike : public Items, public ::testing::WithParamInterface<AirStrikeCase> {};

TEST_P(AirStrike, CalledWhenACrowdIsInSightAndOneIsOwned) {
  const AirStrikeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(0, c.owned));
  const Camera* camera = Camera::main(world());
  ASSERT_NE(camera, nullptr);
  Eyes eyes(world());
  eyes.look(*camera);
  size_t soldiers = 0;
  for (const SeenEnemy& s : eyes.seen())
    if (s.object->compare_tag(Name("enemy_soldier"))) ++soldiers;
  ASSERT_GE(soldiers, 1u) << "no soldier in sight to crowd round";
  ASSERT_LT(soldiers, 4u) << "level 1 opens with a crowd already";
  const auto* spawner = world().find_object_of_type<game::WaveSpawner>();
  ASSERT_NE(spawner, nullptr);
  const Vec3 at = eyes.seen().front().object->transform().position();
  const Vec3 side = cross(camera->transform().forward(), Vec3{0, 1, 0}).normalized();
  for (int i = 0; i < c.extra_soldiers; ++i)
    ASSERT_NE(game::instantiate_template(world(), spawner->enemy_soldier_prefab,
                                         at + side * (1.2f * static_cast<float>(i + 1)),
                                         Quat::identity()),
              nullptr);
  play(0.5f);
  EXPECT_EQ(stored("air_strike_count"), c.called ? c.owned - 1 : c.owned);
  EXPECT_TRUE(still_playing()) << "the store was opened, or the mission ended";
}

INSTANTIATE_TEST_SUITE_P(Cases, AirStrike,
                         ::testing::Values(AirStrikeCase{"crowd", 4, 1, true},
                                           AirStrikeCase{"few", 0, 1, false},
                                           AirStrikeCase{"crowd_none_owned", 4, 0, false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

struct HiddenCase {
  const char* name;
  int owned, coins;
  int owned_after;
  bool store_visited;
};
void PrintTo(const HiddenCase& c, std::ostream* out) {
  *out << c.name;
}

class Hidden : public Items, public ::testing::WithParamInterface<HiddenCase> {
 protected:
  // Every soldier held deep under the ground, where no sight line or shot reaches, as if each
  // stood behind cover for good, so the player takes no hits meanwhile.
  void hide_soldiers_and_play(float seconds) {
    std::vector<GameObject*> soldiers;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      world().find_all_with_tag(Name("enemy_soldier"), soldiers);
      for (GameObject* s : soldiers) {
        const Vec3 p = s->transform().position();
        s->transform().set_position({p.x, -100, p.z});
      }
      ASSERT_TRUE(run_->step()) << run_->summary().to_json().dump();
    }
  }
};

TEST_P(Hidden, EnemiesNoShotReachesCallTheAirStrike) {
  const HiddenCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(start(0, c.owned, c.coins));
  ASSERT_NO_FATAL_FAILURE(hide_soldiers_and_play(20));
  EXPECT_EQ(stored("air_strike_count"), c.owned) << "called before the wait was up";
  ASSERT_NO_FATAL_FAILURE(hide_soldiers_and_play(15));
  EXPECT_EQ(stored("air_strike_count"), c.owned_after);
  EXPECT_EQ(stored("total_coins"), c.coins) << "coins spent";
  ASSERT_NE(run_->autopilot(), nullptr);
  EXPECT_EQ(run_->autopilot()->store_visits() > 0, c.store_visited);
  // Whatever happened in the store, it is closed again and the mission runs on.
  EXPECT_TRUE(still_playing());
  EXPECT_EQ(world().time().time_scale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hidden,
                         ::testing::Values(HiddenCase{"strike_owned", 1, 0, 0, false},
                                           // The offer costs more: looked at, left alone.
                                           HiddenCase{"too_few_coins", 0, 100, 0, true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The eyes draw sight lines only as answers need them: asked one enemy at a time, for counts or
// for aim points, they must answer as the whole list of enemies in sight does.
TEST_F(Items, EyesAskedPiecemealAnswerAsTheWholeList) {
  ASSERT_NO_FATAL_FAILURE(start(0, 0));
  int frames_with_enemies_in_sight = 0;
  // Every fifth frame until the mission (a short one) is over.
  for (int frame = 0; frame < 1200 && still_playing(); ++frame) {
    if (!run_->step()) break;
    if (frame % 5 != 0) continue;
    const Camera* camera = Camera::main(world());
    ASSERT_NE(camera, nullptr);
    Eyes whole(world()), piecemeal(world());
    whole.look(*camera);
    piecemeal.look(*camera);
    const std::vector<SeenEnemy> list = whole.seen();
    if (!list.empty()) ++frames_with_enemies_in_sight;
    std::vector<GameObject*> enemies;
    for (const char* tag : {"enemy_soldier", "Enemy"}) {
      std::vector<GameObject*> tagged;
      world().find_all_with_tag(Name(tag), tagged);
      enemies.insert(enemies.end(), tagged.begin(), tagged.end());
    }
    for (GameObject* enemy : enemies) {
      const SeenEnemy* listed = whole.find(*enemy);
      const SeenEnemy* found = piecemeal.find(*enemy);
      ASSERT_EQ(found != nullptr, listed != nullptr) << enemy->path();
      if (!found) continue;
      EXPECT_EQ(found->aim_point, listed->aim_point) << enemy->path();
      EXPECT_EQ(found->distance, listed->distance);
      EXPECT_EQ(found->on_screen, listed->on_screen);
      EXPECT_EQ(found->shown_health, listed->shown_health);
      // What it is seen by is its first aim point in sight.
      EXPECT_EQ(piecemeal.aim_point(*enemy, 0), found->aim_point) << enemy->path();
      for (int choice = 0; choice < 4; ++choice)
        EXPECT_EQ(piecemeal.aim_point(*enemy, choice), whole.aim_point(*enemy, choice))
            << enemy->path() << " choice " << choice;
    }
    size_t soldiers = 0;
    for (const SeenEnemy& s : list) soldiers += s.object->compare_tag(Name("enemy_soldier"));
    for (size_t n = 0; n <= list.size() + 1; ++n) {
      EXPECT_EQ(piecemeal.sees_at_least(n), list.size() >= n) << n;
      EXPECT_EQ(piecemeal.sees_at_least(n, Name("enemy_soldier")), soldiers >= n) << n;
    }
    // Built after piecemeal questions, the list is the same list.
    const std::vector<SeenEnemy>& later = piecemeal.seen();
    ASSERT_EQ(later.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(later[i].object.get(), list[i].object.get());
      EXPECT_EQ(later[i].aim_point, list[i].aim_point);
    }
  }
  EXPECT_GT(frames_with_enemies_in_sight, 0) << "nothing was ever in sight to compare";
}

}  // namespace
}  // namespace corvane::app
