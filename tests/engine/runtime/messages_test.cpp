// Named messages: order, disabled receivers, re-entrancy, argument types, required receivers.
#include <gtest/gtest.h>

#include "probe.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

using Strings = std::vector<std::string>;

// Passes a countdown back and forth between two objects.
struct Relay : Component {
  CORVANE_COMPONENT(Relay)
 public:
  // Makes relay answer messages named "relay"; partner and label are not described here, the tests
  // set them directly.
  static void describe(ComponentDescriber<Relay>& d) { d.op<&Relay::relay>("relay"); }
  Ref<GameObject> partner;
  std::string label;
  // Writes one entry before the nested send and one after it, so the journal shows whether the
  // partner's handler ran to its end before send returned. The number drops by one on each hop,
  // and a zero or an empty partner ends the chain.
  void relay(int32_t n) {
    journal().push_back(label + " in " + std::to_string(n));
    if (n > 0 && partner) send(*partner, "relay"_n, n - 1);
    journal().push_back(label + " out " + std::to_string(n));
  }
};

// Destroys or deactivates its own object when pinged.
struct Breaker : Component {
  CORVANE_COMPONENT(Breaker)
 public:
  static void describe(ComponentDescriber<Breaker>& d) { d.op<&Breaker::ping>("ping"); }
  // Picks how ping takes the object out of play: false destroys it, true only deactivates it.
  bool deactivate = false;
  // The entry is written before the object goes, so a test can tell that this handler ran and that
  // only the receivers after it were cut off.
  void ping() {
    journal().push_back("breaker.ping");
    if (deactivate)
      game_object().set_active(false);
    else
      world().destroy(game_object());
  }
};

// Answers "ping" by first asking its own object to "count" (a message its make may not have
// seen yet) and, when told to, adding one more probe to the object (once).
struct Echo : Component {
  CORVANE_COMPONENT(Echo)
 public:
  static void describe(ComponentDescriber<Echo>& d) { d.op<&Echo::ping>("ping"); }
  bool add_probe = false;
  // The order of the two steps shows in the results: "count" goes out before the new probe exists,
  // so on the first ping "late" hears no count. From the second ping on it hears both "count" and
  // "ping".
  void ping() {
    journal().push_back("echo.ping");
    send("count"_n, int32_t{1});
    if (add_probe) {
      // Cleared before the add, so that no later ping adds a second probe.
      add_probe = false;
      auto late = std::make_unique<Probe>();
      // The label is set before the object takes the probe, because life-cycle entries are written
      // with the label of that moment.
      late->label = "late";
      game_object().add_component(std::move(late));
    }
  }
};

// Each test gets its own world, but the journal is shared by them all, so it has to be emptied
// before each test.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  TestWorld tw;
  // Bound to a world that tw owns. Members are initialised in the order they are declared, so tw
  // must stay above this line.
  World& w = tw.world();
};

TEST_F(Messages, ReachEveryComponentInOrderIncludingDisabledOnes) {
  Probe& first = make_probe(w, "first");
  GameObject& o = first.game_object();
  auto second = std::make_unique<Probe>();
  second->label = "second";
  // The unique_ptr is empty after the move, so the pointer needed for disabling comes from what
  // add_component returns.
  Probe* s = static_cast<Probe*>(o.add_component(std::move(second)));
  s->set_enabled(false);
  // Drops what setup and disabling have written, so the comparison below sees the pings alone.
  journal().clear();
  // The result counts the receivers, and the disabled one is among them.
  EXPECT_EQ(w.send(o, "ping"_n), 2);
  EXPECT_EQ(journal(), (Strings{"first.ping", "second.ping"}));
}

// The object is made active again before it is destroyed; otherwise the second zero could come
// from inactivity and would prove nothing about destruction.
TEST_F(Messages, InactiveOrDestroyedTargetsReceiveNothing) {
  Probe& p = make_probe(w, "p");
  journal().clear();
  p.game_object().set_active(false);
  EXPECT_EQ(w.send(p.game_object(), "ping"_n), 0);
  p.game_object().set_active(true);
  w.destroy(p.game_object());
  // The object may still be named here, because its memory lives until the end of the frame and no
  // step has run since the destroy.
  EXPECT_EQ(w.send(p.game_object(), "ping"_n), 0);
  // Filters for the ping, as switching the object off and destroying it write entries of their
  // own.
  EXPECT_EQ(journal_with("p.ping"), Strings{});
}

// Starting at 2, a sends 1 to b, b sends 0 to a, and the zero stops there. The "out" entries then
// come back in reverse order. If sends were queued, each "in" would be followed at once by its own
// "out".
TEST_F(Messages, AreSynchronousAndReentrant) {
  auto& a = w.create_object("a");
  auto& b = w.create_object("b");
  auto* ra = a.add_component<Relay>();
  auto* rb = b.add_component<Relay>();
  ra->label = "a", rb->label = "b";
  ra->partner = &b, rb->partner = &a;
  w.send(a, "relay"_n, int32_t{2});
  EXPECT_EQ(journal(), (Strings{"a in 2", "b in 1", "a in 0", "a out 0", "b out 1", "a out 2"}));
}

TEST_F(Messages, HandlerThatDestroysOrDeactivatesTheTargetEndsDispatch) {
  for (bool deactivate : {false, true}) {
    journal().clear();
    auto& o = w.create_object("o");
    // Breaker is added ahead of the probe, so it hears the ping first and has the chance to end
    // the dispatch before the probe's turn.
    o.add_component<Breaker>()->deactivate = deactivate;
    auto p = std::make_unique<Probe>();
    p->label = "after";
    o.add_component(std::move(p));
    // Cleared again because adding the probe can write life-cycle entries.
    journal().clear();
    w.send(o, "ping"_n);
    EXPECT_EQ(journal_with("breaker.ping").size(), 1u);
    EXPECT_TRUE(journal_with("after.ping").empty()) << "deactivate=" << deactivate;
  }
}

// Objects of one make share who answers what; each change to an object's components changes
// its answers, and a handler's own messages in the middle of a dispatch leave the rest of it
// whole.
TEST_F(Messages, ReceiversFollowTheComponentsAsTheyChange) {
  // One row of the table. The change runs on objects that have already answered "ping" once, so it
  // tests that an answer learnt earlier is put right.
  struct Case {
    const char* name;
    std::function<void(World&, GameObject&, GameObject&)> change;  // (world, a, b)
    Strings change_hears;      // what the change's own sends reached
    Strings a_hears, b_hears;  // "ping" sent to each after the change (twice, the same)
  };
  auto probe = [](GameObject& o, std::string label) {
    auto p = std::make_unique<Probe>();
    p->label = std::move(label);
    o.add_component(std::move(p));
  };
  // Leaves a with a2 alone, and a2 known as its one receiver of "ping".
  auto lone = [](World& world, GameObject& a) {
    // Destroys a1, the first of the two probes.
    a.components()[0]->destroy();
    // Ending the frame takes the destroyed component out of the list, so a2 moves to index 0. The
    // row that destroys the lone receiver relies on that.
    world.step(1 / 60.f);
    world.send(a, "ping"_n);
  };
  // Objects a and b start with the same set of components. In every row but the one that gives b
  // an Echo, b must go on answering with its own two probes, so a change to a must not leak into
  // b.
  const Case cases[] = {
      {"same make",
       [](World&, GameObject&, GameObject&) {},
       {},
       {"a1.ping", "a2.ping"},
       {"b1.ping", "b2.ping"}},
      {"a component added after a send",
       [&](World&, GameObject& a, GameObject&) { probe(a, "a3"); },
       {},
       {"a1.ping", "a2.ping", "a3.ping"},
       {"b1.ping", "b2.ping"}},
      {"a component destroyed, heard before and after the frame ends",
       [](World& world, GameObject& a, GameObject&) {
         a.components()[0]->destroy();
         // Sent while the frame is still open: a1 is destroyed already and must stay silent,
         // though its removal waits for the step below.
         world.send(a, "ping"_n);
         world.step(1 / 60.f);
       },
       {"a2.ping"},
       {"a2.ping"},
       {"b1.ping", "b2.ping"}},
      {"a lone receiver joined by another",
       [&](World& world, GameObject& a, GameObject&) {
         lone(world, a);
         probe(a, "a3");
       },
       {"a2.ping"},
       {"a2.ping", "a3.ping"},
       {"b1.ping", "b2.ping"}},
      {"a lone receiver destroyed",
       [&](World& world, GameObject& a, GameObject&) {
         lone(world, a);
         // Index 0 is a2 here, since lone has already stepped the frame that removed a1.
         a.components()[0]->destroy();
       },
       {"a2.ping"},
       {},
       {"b1.ping", "b2.ping"}},
      {"another make answers more",
       [](World&, GameObject&, GameObject& b) { b.add_component<Echo>(); },
       {},
       {"a1.ping", "a2.ping"},
       {"b1.ping", "b2.ping", "echo.ping", "b1.count 1", "b2.count 1"}},
      {"a handler sends a new message and adds a component mid-dispatch",
       [&](World& world, GameObject& a, GameObject&) {
         // The Echo sits between a2 and a3. On the first ping its nested "count" reaches a1, a2
         // and a3, then "late" is added, and the outer dispatch goes on to a3. "late" misses that
         // ping because it joined in the middle, but it answers in the rounds after.
         a.add_component<Echo>()->add_probe = true;
         probe(a, "a3");
         world.send(a, "ping"_n);
       },
       {"a1.ping", "a2.ping", "echo.ping", "a1.count 1", "a2.count 1", "a3.count 1", "a3.ping"},
       {"a1.ping", "a2.ping", "echo.ping", "a1.count 1", "a2.count 1", "a3.count 1", "late.count 1",
        "a3.ping", "late.ping"},
       {"b1.ping", "b2.ping"}},
  };
  // Returns the ping and count entries since the last call and empties the journal. Life-cycle
  // entries are left out, so rows need not list what adding or destroying a probe writes.
  auto heard = [] {
    Strings out;
    for (const auto& e : journal())
      if (e.find(".ping") != std::string::npos || e.find(".count") != std::string::npos)
        out.push_back(e);
    journal().clear();
    return out;
  };
  for (const Case& c : cases) {
    GameObject& a = w.create_object("a");
    GameObject& b = w.create_object("b");
    // Gives a the probes a1 and a2, and b the probes b1 and b2, in that order.
    for (const char* n : {"1", "2"}) probe(a, std::string("a") + n), probe(b, std::string("b") + n);
    // Both objects answer once before the change, so the change meets receivers that are already
    // known.
    w.send(a, "ping"_n);
    w.send(b, "ping"_n);
    journal().clear();
    c.change(w, a, b);
    EXPECT_EQ(heard(), c.change_hears) << c.name;
    // The second round repeats the first, to check that the answer stays the same when nothing has
    // changed in between.
    for (int round = 0; round < 2; ++round) {
      w.send(a, "ping"_n);
      // Taken before b is pinged, or b's entries would be mixed into a's.
      const Strings a_heard = heard();
      w.send(b, "ping"_n);
      EXPECT_EQ(a_heard, c.a_hears) << c.name << ", round " << round;
      EXPECT_EQ(heard(), c.b_hears) << c.name << ", round " << round;
    }
    w.destroy(a);
    w.destroy(b);
    // Ends the frame so the destroyed pair is gone before the next row makes objects with the same
    // names.
    tw.step(1);
  }
}

struct ArgCase {
  const char* message;
  Value arg;
  std::string expected;  // journal entry, empty when the handler is skipped
  // True when the send must leave exactly one log line, the one that says the handler was skipped.
  bool logs_mismatch;
};

TEST_F(Messages, ArgumentTypesMustMatchAndMismatchesAreLoggedAndSkipped) {
  // Types have to match exactly: an int 30 is not turned into the float that "hit" takes, and a
  // missing argument counts as a mismatch too. Only a handler without a parameter accepts whatever
  // comes.
  const ArgCase cases[] = {
      {"hit", Value(30.0f), "p.hit 30", false},
      {"hit", Value(int32_t{30}), "", true},  // an int is not a float
      {"hit", Value("30"), "", true},
      {"hit", Value(), "", true},
      {"say", Value("hello"), "p.say hello", false},
      {"count", Value(int32_t{7}), "p.count 7", false},
      {"count", Value(true), "", true},
      {"ping", Value(12.5f), "p.ping", false},  // no parameter: the argument is ignored
  };
  Probe& p = make_probe(w, "p");
  for (const auto& c : cases) {
    journal().clear();
    tw.log().clear();
    w.send(p.game_object(), Name(c.message), c.arg);
    // An empty expected text stands for no entry at all, not for an entry that is empty.
    EXPECT_EQ(journal(), c.expected.empty() ? Strings{} : Strings{c.expected}) << c.message;
    EXPECT_EQ(tw.log().lines().size(), c.logs_mismatch ? 1u : 0u) << c.message;
    // The expectation above does not stop the test, so the list is checked again before its first
    // line is read.
    if (c.logs_mismatch && !tw.log().lines().empty()) {
      EXPECT_NE(tw.log().lines()[0].find("handler skipped"), std::string::npos);
    }
  }
}

TEST_F(Messages, RequiredReceiverLogsOneLineWhenNobodyAnswers) {
  Probe& p = make_probe(w, "p");
  // The same message without the mode logs nothing, which ties the line below to RequireReceiver.
  w.send(p.game_object(), "nobody_has_this"_n);
  EXPECT_TRUE(tw.log().lines().empty());
  w.send(p.game_object(), "nobody_has_this"_n, {}, SendMode::RequireReceiver);
  ASSERT_EQ(tw.log().lines().size(), 1u);
  EXPECT_EQ(tw.log().lines()[0], "[runtime] message \"nobody_has_this\" has no receiver on p");
}

TEST_F(Messages, OperationReturningARoutineStartsIt) {
  Probe& p = make_probe(w, "p");
  journal().clear();
  w.send(p.game_object(), "wave"_n);
  // The send itself runs the routine up to its first wait, so "begin" is there before any step;
  // "end" needs a frame.
  EXPECT_EQ(journal(), (Strings{"p.wave begin"}));
  tw.step(1);
  EXPECT_EQ(journal_with("p.wave"), (Strings{"p.wave begin", "p.wave end"}));
}

TEST_F(Messages, BroadcastReachesActiveDescendants) {
  Probe& root = make_probe(w, "root");
  make_probe(w, "kid", &root.game_object());
  Probe& off = make_probe(w, "off", &root.game_object());
  off.game_object().set_active(false);
  journal().clear();
  // Counts receivers over the whole tree: root and kid answer, and the inactive child is passed
  // over.
  EXPECT_EQ(w.broadcast(root.game_object(), "ping"_n), 2);
  EXPECT_EQ(journal(), (Strings{"root.ping", "kid.ping"}));
}

TEST_F(Messages, BindingsFireWithTheirOwnOrAFallbackArgument) {
  Probe& p = make_probe(w, "p");
  journal().clear();
  Binding with_arg{Ref<GameObject>(&p.game_object()), "count"_n, {}};
  // Setting the type is what gives the binding its own argument. The int 4 then wins over the
  // fallback; had the float 9 been passed on, "count" would have been skipped as a mismatch.
  with_arg.argument.type = ValueType::Int;
  with_arg.argument.i = 4;
  EXPECT_TRUE(with_arg.fire(Value(9.0f)));
  // With the argument left at its default, the value given to fire is sent instead, so "hit"
  // receives 9.
  Binding without{Ref<GameObject>(&p.game_object()), "hit"_n, {}};
  EXPECT_TRUE(without.fire(Value(9.0f)));
  EXPECT_EQ(journal(), (Strings{"p.count 4", "p.hit 9"}));
}

}  // namespace
}  // namespace corvane::testing
