// Saving whole: transactions that group several sets (killed at every write, the file holds all
// or none), saturating arithmetic on stored counts, and one process per data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "engine/store/data_folder_lock.h"
#include "engine/store/saturating.h"
#include "engine/store/store.h"
#include "store_fixture.h"
#include "write_kill_vfs.h"

namespace corvane {
namespace {

using test::TempDir;
namespace fs = std::filesystem;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Saturating, StopsAtTheEndsOfTheRange) {
  struct Case {
    int32_t a, b, sum, difference, product;
  };
  // Each row gives a, b and the three results. In the fourth, kMin * -1 would be 2147483648, one
  // above the range, so it stops at kMax; in the last, -5 - kMax would be -2147483652 and stops at
  // kMin.
  const Case cases[] = {
      {2, 3, 5, -1, 6},
      {kMax, 298, kMax, kMax - 298, kMax},
      {kMax, kMax, kMax, 0, kMax},
      {kMin, -1, kMin, kMin + 1, kMax},
      {kMin, 1, kMin + 1, kMin, kMin},
      {-5, kMax, kMax - 5, kMin, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saturating_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(saturating_sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    EXPECT_EQ(saturating_mul(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

TEST(Store, AddIntSaturatesAndIsSaved) {
  TempDir dir;
  {
    auto s = Store::open(dir / "prefs.db");
    // Adding 298 would pass the maximum by 288, so the sum stops at kMax. Likewise kMin + 1 - 5
    // lies 4 below the range and stops at kMin.
    s->set_int("coins", kMax - 10);
    EXPECT_TRUE(s->add_int("coins", 298));
    EXPECT_EQ(s->get_int("coins"), kMax);
    s->set_int("debt", kMin + 1);
    EXPECT_TRUE(s->add_int("debt", -5));
    // A key that was never set counts as 0, so it becomes 7.
    EXPECT_TRUE(s->add_int("fresh", 7));
  }
  auto s = Store::open(dir / "prefs.db");
  EXPECT_EQ(s->get_int("coins"), kMax);
  EXPECT_EQ(s->get_int("debt"), kMin);
  EXPECT_EQ(s->get_int("fresh"), 7);
}

// A reward: coins, the next level and milestone items, in nested groups as game code makes them.
void give_reward(Store& s) {
  StoreTransaction reward(s);
  s.add_int("total_coins", 1000);
  {
    // The inner group closes before last_reward is set. If it reached the file on its own, a kill
    // after it would leave levels and strikes without the text, which state_of reports as mixed.
    StoreTransaction unlock(s);
    s.set_int("levels_unlocked", 10);
    s.add_int("air_strike_count", 3);
  }
  s.set_string("last_reward", "level 9");
}

// Runs in the parent, so these writes are not among those counted in the child. The reward turns
// 500, 9 and 1 into 1500, 10 and 4.
void seed_before(const fs::path& file) {
  auto s = Store::open(file);
  s->set_int("total_coins", 500);
  s->set_int("levels_unlocked", 9);
  s->set_int("air_strike_count", 1);
}

// "old", "new", or what is mixed.
std::string state_of(const fs::path& file) {
  auto s = Store::open(file);
  // The absence of last_reward is part of the old state; otherwise a file that had gained only the
  // text would pass as untouched.
  const bool old_state = s->get_int("total_coins") == 500 && s->get_int("levels_unlocked") == 9 &&
                         s->get_int("air_strike_count") == 1 && !s->has_key("last_reward");
  const bool new_state = s->get_int("total_coins") == 1500 && s->get_int("levels_unlocked") == 10 &&
                         s->get_int("air_strike_count") == 4 &&
                         s->get_string("last_reward") == "level 9";
  if (old_state) return "old";
  if (new_state) return "new";
  return "mixed: coins " + std::to_string(s->get_int("total_coins")) + ", levels " +
         std::to_string(s->get_int("levels_unlocked")) + ", air strikes " +
         std::to_string(s->get_int("air_strike_count"));
}

// Runs the reward in a child killed at write `kill_at` (0: never); the child reports how many
// writes the reward made.
long reward_in_child(const fs::path& file, long kill_at) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Installed before the store opens its file, and in the child only, so the parent keeps using
    // the ordinary file layer. Arming waits until the open is done, just before the reward.
    test::WriteKillVfs::install();
    auto s = Store::open(file);
    test::WriteKillVfs::arm(kill_at);
    give_reward(*s);
    const long writes = test::WriteKillVfs::writes();
    if (write(fds[1], &writes, sizeof writes) != sizeof writes) _exit(3);
    // _exit skips destructors, so the store is not closed and the child ends right after its
    // report.
    _exit(0);
  }
  close(fds[1]);
  long writes = -1;
  // A killed child sends nothing, so the read meets end of file and the result stays -1.
  if (read(fds[0], &writes, sizeof writes) != sizeof writes) writes = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Catches a missed kill: a child told to die at write 5 that reports 12 writes got past it.
  if (kill_at > 0 && kill_at <= writes) ADD_FAILURE() << "write " << kill_at << " did not kill";
  if (writes < 0 && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
    ADD_FAILURE() << "the child neither finished nor was killed: " << status;
  return writes;
}

TEST(StoreTransaction, KilledAtEveryWriteTheFileHoldsAllOrNothing) {
  long total = 0;
  {
    TempDir dir;
    seed_before(dir / "prefs.db");
    // A run without a kill first counts the writes, which sets how many kill points the loop below
    // has to try.
    total = reward_in_child(dir / "prefs.db", 0);
    ASSERT_GT(total, 0);
    EXPECT_EQ(state_of(dir / "prefs.db"), "new");
  }
  int old_seen = 0;
  for (long k = 1; k <= total; ++k) {
    TempDir dir;
    // Each kill point starts from a fresh folder with the same seed, so write k means the same
    // step in every run.
    seed_before(dir / "prefs.db");
    EXPECT_EQ(reward_in_child(dir / "prefs.db", k), -1);
    const std::string state = state_of(dir / "prefs.db");
    EXPECT_TRUE(state == "old" || state == "new")
        << "killed at write " << k << " of " << total << ": " << state;
    old_seen += state == "old";
  }
  EXPECT_GT(old_seen, 0) << "some kill must come before the commit";
}

TEST(StoreTransaction, ReadsInsideSeeTheSetsAndMemoryStoresCommit) {
  auto s = Store::open_in_memory();
  // Declared after the store, so it is destroyed first, while the store it refers to still exists.
  StoreTransaction t(*s);
  s->set_int("a", 1);
  EXPECT_EQ(s->get_int("a"), 1);
  EXPECT_TRUE(t.commit());
  EXPECT_TRUE(t.commit());  // once only
}

// A folder is one process's: a second lock is refused at once, naming the holder.
TEST(DataFolderLock, OneHolderAtATimeAndACrashFreesIt) {
  TempDir dir;
  const fs::path folder = dir / "save";
  std::string error;
  auto first = DataFolderLock::acquire(folder, error);
  ASSERT_TRUE(first) << error;
  auto second = DataFolderLock::acquire(folder, error);
  EXPECT_FALSE(second);
  // Both requests come from this process, so the lock must also refuse its own holder, and the
  // message names this very process id.
  EXPECT_EQ(error, "the data folder " + folder.string() +
                       " is in use by another corvane (process " + std::to_string(getpid()) + ")");
  first.reset();
  // The lock taken here is a temporary and is released at the end of the statement, which leaves
  // the folder free for the child.
  EXPECT_TRUE(DataFolderLock::acquire(folder, error)) << error;

  // A process that holds it and dies by SIGKILL leaves it free.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    std::string why;
    auto held = DataFolderLock::acquire(folder, why);
    char ok = held ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    // Holds the lock until the signal arrives. SIGKILL runs no destructor, so the release has to
    // come from the system.
    pause();
    _exit(0);
  }
  char ok = 0;
  // Blocks until the child has tried for the lock, so the refusal below does not depend on timing.
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');
  EXPECT_FALSE(DataFolderLock::acquire(folder, error));
  EXPECT_NE(error.find("(process " + std::to_string(pid) + ")"), std::string::npos) << error;
  kill(pid, SIGKILL);
  // Waits until the child is really gone; trying again straight after the kill could still find
  // the lock held.
  waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(DataFolderLock::acquire(folder, error)) << error;
}

}  // namespace
}  // namespace corvane
