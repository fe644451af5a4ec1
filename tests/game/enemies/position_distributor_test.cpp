#include "game/enemies/position_distributor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/enemies/firing_positions.h"
#include "game/enemies/soldier_health.h"
#include "game/enemies/soldier_movement_a.h"
#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game {
namespace {

using fixtures::json;

// Asks for attack places and records the answers.
class attacker : public Component {
  CORVANE_COMPONENT(attacker)
 public:
  // Stays -1 until an answer comes. The separate count below tells one answer from several, which
  // the index alone cannot.
  int got = -1;
  int answers = 0;
  void next_pos_is(TransformRef, int32_t index) {
    got = index;
    ++answers;
  }
};

// Behaves like the second build: checks the lock itself and asks again on a taken place.
class walker : public Component {
  CORVANE_COMPONENT(walker)
 public:
  // Must be set before the first request, since next_pos_is uses it unchecked.
  PositionDistributor* from = nullptr;
  int held = -1;
  int asks = 0;
  void next_pos_is(TransformRef, int32_t index) {
    // The answer arrives inside the request, so each retry nests one call deeper. The cap ends a
    // chain that finds nothing, and leaves held at -1.
    if (++asks > 1000) return;
    if (from->wander_locked(index)) {
      from->get_random_pos_2(*this, -1);
      return;
    }
    // For this kind of request the asker takes the lock itself once it accepts the place.
    from->lock_wand_pos(index);
    held = index;
  }
};

class DistributorTest : public fixtures::EnemyTest {
 protected:
  // Builds n places as children p0, p1 and so on, 10 apart, together with the list of paths to
  // them. The name serves as tag and path root alike. With n = 0 both lists are empty, which the
  // full-list test uses.
  static json holder(const std::string& name, const std::string& type, const std::string& field,
                     int n) {
    json children = json::array(), paths = json::array();
    for (int i = 0; i < n; ++i) {
      children.push_back(at("p" + std::to_string(i), {10.0f * i, 0, 50}));
      paths.push_back(name + "/p" + std::to_string(i));
    }
    return {{"name", name},
            {"tag", name},
            {"components", {{{"type", type}, {field, paths}}}},
            {"children", children}};
  }
  // Seeds again, so the random draws do not depend on what ran before. Soldiers are spawned after
  // this, when the holders they ask already exist.
  void layout(int wandering, int firing) {
    fresh_mission(3);
    scene({tagged("Player", "Player", {0, 0, -20}),
           holder("dest_pos", "dest_positions", "dest_pos", firing),
           holder("dest_wand", "position_distributor", "wandering_pos", wandering)});
    firing_holder = root("dest_pos")->get_component<FiringPositions>();
    distributor = root("dest_wand")->get_component<PositionDistributor>();
  }
  SoldierMovementA* soldier(int i) {
    GameObject& o = spawn({{"name", "soldier_" + std::to_string(i)},
                           {"tag", "enemy_soldier"},
                           {"components",
                            {{{"type", "NavMeshAgent"}},
                             {{"type", "enemy_damage"}},
                             {{"type", "enemy_movement1"}}}}});
    return o.get_component<SoldierMovementA>();
  }
  // Goes from the holders to the locks: each held place must be locked and have one holder. A
  // negative index means nothing is held and is skipped.
  void expect_locks_match(const std::vector<bool>& locks, const std::vector<int>& held) {
    std::set<int> distinct;
    for (int h : held)
      if (h >= 0) {
        EXPECT_TRUE(distinct.insert(h).second) << "place " << h << " has two holders";
        EXPECT_TRUE(locks[h]);
      }
  }
  PositionDistributor* distributor = nullptr;
  FiringPositions* firing_holder = nullptr;
};

// Five places for four soldiers leave just one free, so every new draw has to move the asker there
// and open the place it left. That makes a double booking or a redrawn old place show up quickly.
TEST_F(DistributorTest, NoPlaceIsHeldByTwoSoldiersAndTheOldOneIsNeverRedrawn) {
  layout(5, 5);
  std::vector<SoldierMovementA*> soldiers;
  for (int i = 0; i < 4; ++i) soldiers.push_back(soldier(i));
  w.step();  // each start asks for a wandering place
  for (int round = 0; round < 200; ++round) {
    SoldierMovementA* m = soldiers[Random::range(0, 4)];
    const int before = m->received_wander_index();
    distributor->get_random_position(*m, before);
    EXPECT_NE(m->received_wander_index(), before);
    EXPECT_FALSE(distributor->wander_locks()[before]);
    std::vector<int> held;
    for (auto* s : soldiers) held.push_back(s->received_wander_index());
    expect_locks_match(distributor->wander_locks(), held);
  }
  // Firing places lock separately, by the same rule.
  for (auto* s : soldiers) s->start_firing();
  for (int round = 0; round < 200; ++round) {
    SoldierMovementA* m = soldiers[Random::range(0, 4)];
    firing_holder->get_random_position_for_firing(*m, m->received_firing_index());
    std::vector<int> held;
    for (auto* s : soldiers) held.push_back(s->received_firing_index());
    expect_locks_match(firing_holder->locks(), held);
  }
}

// The asker's own index matters when the list is full: with places 0 to 2 locked, a soldier
// holding 1 is given 1 again, while one holding nothing gets no answer.
struct FullCase {
  int places;
  int held_index;  // what the asker holds
  int expected;    // the answer's index, -1 for none
};

class ExhaustionTest : public DistributorTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(ExhaustionTest, AFullListAnswersAtOnceWithoutHanging) {
  const FullCase c = GetParam();
  layout(c.places, c.places);
  SoldierMovementA* m = soldier(0);
  // Locks the places directly, without holders, so that no free one is left to draw.
  for (int i = 0; i < c.places; ++i) distributor->lock_wand_pos(i);
  ASSERT_EQ(distributor->wander_locks(), std::vector<bool>(c.places, true));
  // Not started yet, so it has asked for nothing: an unanswered call leaves -1.
  ASSERT_EQ(m->received_wander_index(), -1);
  distributor->get_random_position(*m, c.held_index);
  EXPECT_EQ(m->received_wander_index(), c.expected);
  EXPECT_TRUE(w.log().contains("position_distributor: every wandering position is taken"));
  // Movement B's retry also ends.
  auto* b = w->create_object("walker").add_component<walker>();
  b->from = distributor;
  distributor->get_random_pos_2(*b, -1);
  EXPECT_EQ(b->held, -1);
  // One ask at most: either no answer came, or one that was not followed by a chain of retries.
  EXPECT_LE(b->asks, 1);
}

INSTANTIATE_TEST_SUITE_P(Full, ExhaustionTest,
                         ::testing::Values(FullCase{3, 1, 1}, FullCase{3, -1, -1},
                                           FullCase{0, -1, -1}));

// With 39 of 40 places locked most draws would hit a taken one, so this relies on the retry in
// walker. Staying under 1000 asks shows that it ended by finding place 37 and not by the cap.
TEST_F(DistributorTest, SecondBuildRetryFindsTheLastFreePlace) {
  layout(40, 1);
  for (int i = 0; i < 40; ++i)
    if (i != 37) distributor->lock_wand_pos(i);
  ASSERT_EQ(
      std::count(distributor->wander_locks().begin(), distributor->wander_locks().end(), true), 39);
  auto* b = w->create_object("walker").add_component<walker>();
  b->from = distributor;
  distributor->get_random_pos_2(*b, -1);
  EXPECT_EQ(b->held, 37);
  EXPECT_LT(b->asks, 1000);
}

TEST_F(DistributorTest, ReleasingOutsideTheListChangesNothing) {
  layout(3, 3);
  w.step();
  distributor->lock_wand_pos(0);
  distributor->lock_wand_pos(2);
  auto* a = w->create_object("attacker").add_component<attacker>();
  distributor->get_random_attacking_pos_2(*a, -1);  // answered at once: it holds one place
  ASSERT_EQ(a->answers, 1);
  std::vector<bool> held_attack(3, false);
  held_attack[static_cast<size_t>(a->got)] = true;
  ASSERT_EQ(distributor->attack_locks(), held_attack);
  // One below the list, one just past its end and one far beyond.
  for (int no : {-1, 3, 99}) {
    distributor->release_wand_pos(no);
    distributor->release_attacking_pos(no);
  }
  EXPECT_EQ(distributor->wander_locks(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(distributor->attack_locks(), held_attack);
}

enum class Fate { Alive, Destroyed, Disabled, Dead };

class PendingTest : public DistributorTest, public ::testing::WithParamInterface<Fate> {};

// Both places are taken and the count is high enough for answers to be delayed, so the request is
// still pending when its owner meets its fate. Only then is place 0 released. A living attacker
// moves from 1 to 0, giving {true, false}; for the others nobody may take 0, so {false, true}
// remains.
TEST_P(PendingTest, APendingRequesterThatIsGoneStealsNoLock) {
  layout(2, 2);
  w.step();
  GameObject& o = w->create_object("attacker");
  auto* damage = o.add_component<SoldierHealth>();
  auto* a = o.add_component<attacker>();
  Ref<attacker> ref(a);
  // Holders take both places; by then it is late in the mission: every answer comes from the
  // routine.
  for (int i = 0; i < 20 && !(distributor->attack_locks() == std::vector<bool>{true, true}); ++i) {
    auto* holder = w->create_object("holder").add_component<attacker>();
    distributor->get_random_attacking_pos_2(*holder, -1);
    w.step(2);
  }
  ASSERT_EQ(distributor->attack_locks(), (std::vector<bool>{true, true}));
  // Each throwaway request raises the count; destroying its owner before the next step keeps it
  // from taking a lock.
  for (int i = 0; i < 5 && distributor->counter() < 5; ++i) {
    GameObject& late = w->create_object("late");
    distributor->get_random_attacking_pos_2(*late.add_component<attacker>(), -1);
    w->destroy(late);  // its pending answer is dropped
    w.step(2);
  }
  ASSERT_GE(distributor->counter(), 5);
  distributor->get_random_attacking_pos_2(*a, 1);
  // No answer yet proves that the request is waiting, without which the cases below would test
  // nothing.
  EXPECT_EQ(a->answers, 0);
  switch (GetParam()) {
    case Fate::Alive:
      break;
    case Fate::Destroyed:
      w->destroy(o);
      break;
    case Fate::Disabled:
      a->set_enabled(false);
      break;
    case Fate::Dead:
      damage->damage_is(1000);
      break;
  }
  distributor->release_attacking_pos(0);
  w.step(200);
  if (GetParam() == Fate::Alive) {
    EXPECT_EQ(ref->got, 0);
    EXPECT_EQ(distributor->attack_locks(), (std::vector<bool>{true, false}));
  } else {
    // After Destroyed the Ref is empty and the component must not be read; in the other cases it
    // still exists.
    if (ref) {
      EXPECT_EQ(ref->answers, 0);
    }
    EXPECT_EQ(distributor->attack_locks(), (std::vector<bool>{false, true}));
  }
}

INSTANTIATE_TEST_SUITE_P(Fates, PendingTest,
                         ::testing::Values(Fate::Alive, Fate::Destroyed, Fate::Disabled,
                                           Fate::Dead));

// The count decides: requests that leave it below 5 are answered inside the call, and the one that
// brings it to 5 is answered in a later step.
TEST_F(DistributorTest, EarlyAttackRequestsAreAnsweredAtOnceLaterOnesAFrameLater) {
  layout(1, 6);
  w.step();
  auto* a = w->create_object("attacker").add_component<attacker>();
  distributor->get_random_attacking_pos_2(*a, -1);
  EXPECT_EQ(a->answers, 1);
  // More early requests, each answered at once, until the count stands at 4.
  while (distributor->counter() < 4) distributor->get_random_attacking_pos_2(*a, a->got);
  ASSERT_EQ(distributor->counter(), 4);
  const int answered = a->answers;
  const int held = a->got;
  distributor->get_random_attacking_pos_2(*a, held);  // its draw makes the count 5
  EXPECT_EQ(a->answers, answered);
  w.step(60);
  EXPECT_EQ(a->answers, answered + 1);
  EXPECT_NE(a->got, held);
}

}  // namespace
}  // namespace corvane::game
