/*
 * Plays the shipped soldier frame by frame in a small scene and checks where it runs, which
 * animator state it is in and which firing place it holds. A test first calls layout(), which
 * builds the scene and fills the pointers the rest of the test reads. It then alerts, stops or
 * kills the soldier, mostly by message, and steps the world until a condition holds or time runs
 * out. A place given to the soldier shows both in the movement's index and in the lock list of the
 * firing positions. The parameterised suites vary the cover, the moment of the interruption or the
 * way of dying.
 */
#include "game/enemies/soldier_movement_a.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/core/game_state.h"
#include "game/enemies/firing_positions.h"
#include "game/enemies/position_distributor.h"
#include "game/enemies/soldier_health.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// Selects which flag layout() sets on both firing places. At a blocker the soldier fires from the
// place itself; from a pillar it runs on to an exit and fires there.
enum class Cover { Blocker, Pillar };

// The shipped soldier on a floor, with three wandering places around it, two firing places of
// one kind of cover, and the player to the south.
class MovementTest : public fixtures::EnemyTest {
 protected:
  // Has to run before anything else in a test, as the fixture's pointers are null until then. They
  // are plain pointers into the scene, so a component that may have been removed has to be looked
  // up again on the soldier.
  void layout(Cover cover) {
    json firing_children = json::array();
    const Vec3 places[2] = {{5, 0, 5}, {-5, 0, 5}};
    for (int i = 0; i < 2; ++i) {
      const std::string name = "f" + std::to_string(i);
      const Vec3 p = places[i];
      // The exit is a child, so its offset is added to the place: f0 at x = 5 gets an exit at x =
      // 8, f1 at x = -5 one at x = -8. Tests work out the same 3 and -3 from the index, so the two
      // must change together.
      firing_children.push_back({{"name", name},
                                 {"transform", {{"position", {p.x, p.y, p.z}}}},
                                 {"components",
                                  {{{"type", "target_properties"},
                                    {"is_blocker", cover == Cover::Blocker},
                                    {"is_pillar", cover == Cover::Pillar},
                                    {"pillar_new_destination", "dest_pos/" + name + "/exit"}}}},
                                 {"children", {at("exit", {p.x > 0 ? 3.0f : -3.0f, 0, 0})}}});
    }
    // The dest_pos list names f0 before f1, so firing index 0 is the place at x = 5; the tests
    // rely on that order when they pick the sign of the exit offset.
    scene({floor(),
           hud(),
           tagged("Player", "Player", {0, 0, -15}),
           {{"name", "dest_wand"},
            {"tag", "dest_wand"},
            {"components",
             {{{"type", "position_distributor"},
               {"wandering_pos", {"dest_wand/w0", "dest_wand/w1", "dest_wand/w2"}}}}},
            {"children", {at("w0", {3, 0, 0}), at("w1", {-3, 0, 0}), at("w2", {0, 0, 3})}}},
           {{"name", "dest_pos"},
            {"tag", "dest_pos"},
            {"components",
             {{{"type", "dest_positions"}, {"dest_pos", {"dest_pos/f0", "dest_pos/f1"}}}}},
            {"children", firing_children}},
           {{"template", "soldier"}}});
    GameObject& o = *root("soldier");
    soldier = &o;
    movement = o.get_component<SoldierMovementA>();
    agent = o.get_component<NavMeshAgent>();
    anim = o.get_component<Animator>();
    firing = root("dest_pos")->get_component<FiringPositions>();
  }
  AnimatorStateInfo state() { return anim->current_state(0); }
  // Steps until done() holds; calls each() after every frame.
  bool step_until(const std::function<bool()>& done, float seconds,
                  const std::function<void()>& each = {}) {
    // Seconds become frames at 60 a second, so 20 means at most 1200 steps. The condition is
    // tested before each step, so one that already holds costs no frame, and once more after the
    // last step. An empty callback is skipped.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      w.step();
      if (each) each();
    }
    return done();
  }

  GameObject* soldier = nullptr;
  SoldierMovementA* movement = nullptr;
  NavMeshAgent* agent = nullptr;
  Animator* anim = nullptr;
  FiringPositions* firing = nullptr;
};

TEST_F(MovementTest, StopsAlternateBetweenTheTwoLookAnimations) {
  layout(Cover::Blocker);
  std::vector<std::string> looks;
  std::vector<int> held_at_look;
  Name last;
  ASSERT_TRUE(step_until(
      [&] { return looks.size() >= 4; }, 40,
      [&] {
        const Name tag = state().tag;
        // A look lasts many frames, so only a change of tag counts as a new stop. Without the
        // comparison one stop would fill the list by itself.
        if (tag != last && (tag == "look_here_there_tag"_n || tag == "idle_look_tag"_n)) {
          looks.emplace_back(state().name.str());
          held_at_look.push_back(movement->received_wander_index());
          EXPECT_LE(distance(soldier->transform().position(), movement->target_point_wand()), 1.0f);
        }
        last = tag;
      }));
  EXPECT_EQ(looks, (std::vector<std::string>{"look_here_there", "idle_look", "look_here_there",
                                             "idle_look"}));
  // Only neighbouring stops have to differ; with three wandering places the soldier may come back
  // to an earlier one later.
  for (size_t i = 1; i < held_at_look.size(); ++i) EXPECT_NE(held_at_look[i], held_at_look[i - 1]);
}

TEST_F(MovementTest, AtABlockerItFiresFifteenStandsThenRunsOnFaster) {
  layout(Cover::Blocker);
  w.step();
  // A set keeps a bullet that is met again in a later frame from being counted twice.
  std::set<uint64_t> bullets;
  w.step(30);
  note_made("enemy_bullet", bullets);
  EXPECT_TRUE(bullets.empty()) << "an unalerted soldier does not shoot";
  w->send(*soldier, "start_shooting"_n);
  // Read straight after the message with no step between, so the alert itself must already have
  // reserved the place.
  const int first = movement->received_firing_index();
  ASSERT_GE(first, 0);
  int stands = 0;
  Name last;
  // The rise of the speed to 4 marks the end of the firing, so by then all stands at the first
  // place have been counted.
  ASSERT_TRUE(step_until([&] { return agent->speed == 4.0f; }, 60,
                         [&] {
                           note_made("enemy_bullet", bullets);
                           // Counts entries into the state, not frames spent in it, and checks at
                           // each entry that the soldier is still at its first place.
                           if (state().name != last && state().is_name("fire_stand")) {
                             ++stands;
                             EXPECT_LE(distance(soldier->transform().position(),
                                                firing->dest_pos[first]->position()),
                                       1.0f);
                           }
                           last = state().name;
                         }));
  EXPECT_EQ(stands, 15);
  EXPECT_GE(bullets.size(), 15u) << "it shoots while it holds its firing stand";
  EXPECT_TRUE(anim->get_bool("after_fire_simple_run"_n));
  // When the faster run begins the new place must already be locked and the old one free, or
  // places would run out as soldiers move on.
  const int next = movement->received_firing_index();
  EXPECT_NE(next, first);
  EXPECT_FALSE(firing->locks()[first]);
  EXPECT_TRUE(firing->locks()[next]);
  // It runs to the next place.
  ASSERT_TRUE(step_until([&] { return state().is_name("fire_stand"); }, 20));
  EXPECT_LE(distance(soldier->transform().position(), firing->dest_pos[next]->position()), 1.0f);
}

TEST_F(MovementTest, APillarIsRunFromOnceAndTheNextPillarIsHeldInPlace) {
  layout(Cover::Pillar);
  w.step();
  w->send(*soldier, "start_shooting"_n);
  const int first = movement->received_firing_index();
  int pillar_runs = 0, pillar_stands = 0;
  Name last;
  auto watch = [&] {
    if (state().name != last) {
      // The bool adds 1 on entering the named state and 0 otherwise; the name check around it
      // stops a long state from counting more than once.
      pillar_runs += state().is_name("pillar_run");
      pillar_stands += state().is_name("pillar_fire");
    }
    last = state().name;
  };
  // one_time() turning true is taken as the start of the run to the exit, so the agent's
  // destination is checked at that moment.
  ASSERT_TRUE(step_until([&] { return movement->one_time(); }, 20, watch));
  const Vec3 exit = firing->dest_pos[first]->position() + Vec3{first == 0 ? 3.0f : -3.0f, 0, 0};
  EXPECT_LE(distance(agent->destination(), exit), 0.5f);
  // A changed firing index shows that the soldier has finished with the first pillar, so exactly
  // one stand must have been seen by now.
  ASSERT_TRUE(step_until([&] { return movement->received_firing_index() != first; }, 30, watch));
  EXPECT_EQ(pillar_stands, 1);
  EXPECT_LE(distance(soldier->transform().position(), exit), 2.0f);
  EXPECT_FLOAT_EQ(agent->speed, 4.0f);
  // The second pillar: it waits there and moves on, with no second run.
  const int second = movement->received_firing_index();
  ASSERT_TRUE(step_until([&] { return movement->received_firing_index() != second; }, 30, watch));
  // The counter lives outside both waits, so 1 covers the whole test: the run at the first pillar
  // and none at the second.
  EXPECT_EQ(pillar_runs, 1);
}

// A kill-cam stops every soldier and clears its path. A run sets its destination only once, so
// the soldier must take the run up again afterwards, or it stands there for good.
struct HeldRunCase {
  // Also used as the suffix of the test's name.
  const char* name;
  Cover cover;
  bool kill_cam_flag;  // false: the stop came but the kill-cam could not be made
};
// Lets gtest print the case by name in its messages instead of as raw bytes.
void PrintTo(const HeldRunCase& c, std::ostream* os) {
  *os << c.name;
}

class HeldRunTest : public MovementTest, public ::testing::WithParamInterface<HeldRunCase> {};

TEST_P(HeldRunTest, AStopInTheMiddleOfARunIsTakenUpAgainAfter) {
  const HeldRunCase& c = GetParam();
  layout(c.cover);
  w.step();
  w->send(*soldier, "start_shooting"_n);
  const int first = movement->received_firing_index();
  ASSERT_GE(first, 0);
  const Vec3 place = firing->dest_pos[first]->position();
  // A pillar run ends at the exit and a blocker run at the place itself: for f1 at (-5, 0, 5) that
  // is (-8, 0, 5) or (-5, 0, 5).
  const Vec3 goal =
      c.cover == Cover::Pillar ? place + Vec3{first == 0 ? 3.0f : -3.0f, 0, 0} : place;
  // Catch it halfway: on the pillar run just begun, or on the way to the blocker.
  if (c.cover == Cover::Pillar) {
    ASSERT_TRUE(step_until([&] { return movement->one_time(); }, 20));
    w.step(3);
  } else {
    ASSERT_TRUE(step_until([&] { return agent->has_path(); }, 2));
    w.step(20);
  }
  // A soldier already near its goal could pass the checks below without taking its run up again,
  // so being caught too late fails the test here.
  ASSERT_GT(distance(soldier->transform().position(), goal), 1.5f) << "caught too late";

  // The stop comes first, then the flag is held for 60 frames, one second, and cleared. The flag
  // sits in the mission state, not in the soldier, so it has to be reset by hand.
  w->send(*soldier, "golden_shot_stop_navmesh_agent"_n);
  mission_state().golden_bullet_running = c.kill_cam_flag;
  w.step(60);
  mission_state().golden_bullet_running = false;
  // Only while the flag is up must the path stay cleared. Without it the soldier may resume during
  // that second, so nothing is claimed for that case.
  if (c.kill_cam_flag) {
    EXPECT_FALSE(agent->has_path());
  }

  if (c.cover == Cover::Pillar) {
    ASSERT_TRUE(step_until([&] { return state().is_name("pillar_fire"); }, 15))
        << "it never reached the pillar's exit";
    EXPECT_LE(distance(soldier->transform().position(), goal), 2.0f);
  } else {
    ASSERT_TRUE(step_until([&] { return state().is_name("fire_stand"); }, 15))
        << "it never reached its firing place";
    EXPECT_LE(distance(soldier->transform().position(), goal), 1.0f);
  }
}

// gtest accepts only letters, digits and underscores in these suffixes and needs each to be unique
// within the suite, so new case names must keep to that.
INSTANTIATE_TEST_SUITE_P(KillCam, HeldRunTest,
                         ::testing::Values(HeldRunCase{"pillar_run", Cover::Pillar, true},
                                           HeldRunCase{"run_to_blocker", Cover::Blocker, true},
                                           HeldRunCase{"stop_without_kill_cam", Cover::Pillar,
                                                       false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// A second alert (a barrel, another hit) can come at any step of the pillar sequence. It must
// never leave the soldier in the running pose with no way out: it finishes at the pillar and
// moves on to its next firing place.
struct SecondAlertCase {
  const char* name;
  const char* state;  // the animator state the alert comes in
};
void PrintTo(const SecondAlertCase& c, std::ostream* os) {
  *os << c.name;
}

class PillarSecondAlertTest : public MovementTest,
                              public ::testing::WithParamInterface<SecondAlertCase> {};

TEST_P(PillarSecondAlertTest, ItStillMovesOnToItsNextFiringPlace) {
  const SecondAlertCase& c = GetParam();
  layout(Cover::Pillar);
  w.step();
  w->send(*soldier, "start_shooting"_n);
  const int first = movement->received_firing_index();
  ASSERT_GE(first, 0);
  // The state name has to match the animator's exactly; a name that is never entered fails here
  // and not in the checks further down.
  ASSERT_TRUE(step_until([&] { return state().is_name(c.state); }, 30))
      << "never reached " << c.state;
  w->send(*soldier, "start_shooting"_n);
  float in_run = 0, longest_run = 0;
  const bool moved_on = step_until(
      [&] { return movement->received_firing_index() != first; }, 40,
      [&] {
        // Adds up time spent in the run state without a path and drops to zero as soon as either
        // changes. A few such frames are tolerated; 300 in a row make 5 seconds and fail.
        in_run = state().is_name("run") && !agent->has_path() ? in_run + 1.0f / 60 : 0.0f;
        longest_run = std::max(longest_run, in_run);
      });
  EXPECT_TRUE(moved_on) << "stuck in " << state().name.str() << " after the second alert";
  EXPECT_LT(longest_run, 5.0f) << "stood in the running pose";
}

INSTANTIATE_TEST_SUITE_P(Steps, PillarSecondAlertTest,
                         ::testing::Values(SecondAlertCase{"running_to_the_pillar", "run"},
                                           SecondAlertCase{"waiting_at_the_pillar", "pillar_idle"},
                                           SecondAlertCase{"running_to_the_exit", "pillar_run"},
                                           SecondAlertCase{"firing_at_the_exit", "pillar_fire"},
                                           SecondAlertCase{"aiming_at_the_exit", "pillar_aim"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Pairs what happens during the delay with whether a move to cover is expected afterwards.
struct DelayedCase {
  bool dies;
  bool moves;
};

class DelayedMoveTest : public MovementTest, public ::testing::WithParamInterface<DelayedCase> {};

TEST_P(DelayedMoveTest, TheDelayedMoveToCoverDoesNothingForTheDead) {
  layout(Cover::Blocker);
  w.step();
  movement->start_firing();  // the answer comes now, the move 0.1 s later
  // Sent before any step, so death falls inside the delay, after the place was given but before
  // the move.
  if (GetParam().dies) w->send(*soldier, "damage_is"_n, Value(1000.0f));
  w.run_for(0.3f);
  // The target is the zero vector until the move sets it. That works as a sign only because
  // neither firing place lies at the origin.
  EXPECT_EQ(movement->target_point_firing() != Vec3{}, GetParam().moves);
  if (GetParam().dies) {
    EXPECT_TRUE(movement->is_soldier_dead());
  }
}

// No name generator is given, so gtest numbers these cases 0 and 1.
INSTANTIATE_TEST_SUITE_P(Deaths, DelayedMoveTest,
                         ::testing::Values(DelayedCase{false, true}, DelayedCase{true, false}));

// A soldier that dies on the move loses its agent and this component; one that was standing
// still keeps both, and does nothing more.
struct DeathCase {
  const char* name;
  bool standing;
};

class DeathTest : public MovementTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, DeathOnTheMoveRemovesTheAgentAndStillnessKeepsIt) {
  layout(Cover::Blocker);
  w.step(3);
  ASSERT_TRUE(agent->has_path());
  // The stop message clears the path at once, which is what makes this soldier count as standing
  // when it dies.
  if (GetParam().standing) w->send(*soldier, "golden_shot_stop_navmesh_agent"_n);
  EXPECT_EQ(agent->has_path(), !GetParam().standing);
  const Vec3 where = soldier->transform().position();
  w->send(*soldier, "damage_is"_n, Value(1000.0f));
  w.step();
  EXPECT_TRUE(movement->is_soldier_dead());
  // Looked up afresh on the soldier, because the agent pointer kept by layout() may refer to a
  // component that is gone.
  EXPECT_EQ(soldier->get_component<NavMeshAgent>() != nullptr, GetParam().standing);
  EXPECT_EQ(movement->enabled(), GetParam().standing);
  w->send(*soldier, "start_shooting"_n);
  w.run_for(2.0f);
  // The only alert comes after death, so the index must still be -1, meaning no place was ever
  // given.
  EXPECT_EQ(movement->received_firing_index(), -1) << "a corpse asks for no cover";
  EXPECT_LE(distance(soldier->transform().position(), where), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Deaths, DeathTest,
                         ::testing::Values(DeathCase{"on_the_move", false},
                                           DeathCase{"standing", true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(MovementTest, AnAlertBeforeTheFirstFrameStillAsksForCoverOnce) {
  layout(Cover::Blocker);
  movement->start_firing();
  movement->start_firing();
  EXPECT_GE(movement->received_firing_index(), 0);
  int locked = 0;
  // The index alone would not reveal a second place taken by the repeated call; counting the locks
  // does, as it would give 2.
  for (bool l : firing->locks()) locked += l;
  EXPECT_EQ(locked, 1);
}

}  // namespace
}  // namespace corvane::game
