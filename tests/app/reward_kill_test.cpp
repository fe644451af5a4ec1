// A won mission's reward, killed at each write it makes: the save holds the coins and the
// unlock together, or neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app_fixture.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/runtime/world.h"
#include "engine/store/store.h"
#include "engine/store/write_kill_vfs.h"
#include "game/mission/mission_hud.h"

namespace corvane::app {
namespace {

namespace fs = std::filesystem;

struct Report {
  int64_t reward_frame = -1;  // the step that ended the mission
  long reward_writes = 0;     // file writes during that step
};

Options mission(const fs::path& data) {
  Options o;
  o.command = Command::Run;
  o.headless = true;
  o.level = 1;
  o.seed = 1;
  o.autoplay = true;
  o.until_end = true;
  o.data_dir = data.string();
  return o;
}

bool hud_ended(World& world) {
  const auto* hud = world.find_object_of_type<game::MissionHud>();
  return hud && hud->is_game_ended();
}

// Plays the mission in a child. With kill_at > 0 the child is killed at that write of the step
// that ends the mission; with 0 it reports that step and how many writes it made.
Report play_in_child(const fs::path& data, int64_t reward_frame, long kill_at) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    test::WriteKillVfs::install();
    std::string error;
    auto run = HeadlessRun::create(mission(data), error);
    if (!run) _exit(3);
    Report r;
    for (;;) {
      const int64_t frame = run->frames() + 1;
      const bool ended_before = hud_ended(run->session().world());
      test::WriteKillVfs::arm(frame == reward_frame ? kill_at : 0);
      const bool more = run->step();
      if (!ended_before && hud_ended(run->session().world())) {
        r.reward_frame = frame;
        r.reward_writes = test::WriteKillVfs::writes();
      }
      if (!more) break;
    }
    if (write(fds[1], &r, sizeof r) != sizeof r) _exit(4);
    _exit(0);
  }
  close(fds[1]);
  Report r;
  const bool reported = read(fds[0], &r, sizeof r) == sizeof r;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (kill_at > 0) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "write " << kill_at << " did not kill";
  } else {
    EXPECT_TRUE(reported && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  return r;
}

struct Saved {
  int32_t coins, levels;
};
Saved saved(const fs::path& data) {
  auto s = Store::open(Store::default_path(data));
  return {s->get_int("total_coins", 0), s->get_int("levels_unlocked", 0)};
}

TEST(RewardKill, EveryWriteOfTheRewardIsAllOrNothing) {
  testing::TempDir dir;
  const Report dry = play_in_child(dir.path() / "dry", -1, 0);
  ASSERT_GT(dry.reward_frame, 0) << "the autopilot ends level 1";
  ASSERT_GE(dry.reward_writes, 1);
  const Saved won = saved(dir.path() / "dry");
  ASSERT_GT(won.coins, 0);
  ASSERT_EQ(won.levels, 1);

  for (long k = 1; k <= dry.reward_writes; ++k) {
    const fs::path data = dir.path() / ("kill_" + std::to_string(k));
    play_in_child(data, dry.reward_frame, k);
    const Saved after = saved(data);
    const bool nothing = after.coins == 0 && after.levels == 0;
    const bool all = after.coins == won.coins && after.levels == won.levels;
    EXPECT_TRUE(nothing || all) << "killed at write " << k << " of " << dry.reward_writes
                                << ": coins " << after.coins << ", levels " << after.levels;
  }
}

}  // namespace
}  // namespace corvane::app
