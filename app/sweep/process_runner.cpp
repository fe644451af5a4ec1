/*
 * Runs a list of jobs as child processes, at most a set number at once, from a single thread that
 * polls. run_processes fills the free slots through start, then checks each running child without
 * blocking and reports it as ended, lost or timed out. SIGTERM and SIGINT only set stop_signal,
 * which the loop reads at the top of each pass, so the killing and reporting happen in ordinary
 * code and not in the handler. The done callback runs on the calling thread.
 */
#include "app/sweep/process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace corvane::app {

namespace {

using Clock = std::chrono::steady_clock;

// volatile sig_atomic_t is the type a signal handler may write while the main code reads it.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop(int signal) {
  stop_signal = signal;
}

// SIGTERM and SIGINT only set the flag while the children run; the old handlers come back after.
class StopSignals {
 public:
  StopSignals() {
    // Cleared before the handlers go in, so a stop from an earlier run does not end this one at
    // once.
    stop_signal = 0;
    struct sigaction on {};
    on.sa_handler = note_stop;
    sigemptyset(&on.sa_mask);
    sigaction(SIGTERM, &on, &old_term_);
    sigaction(SIGINT, &on, &old_int_);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGINT, &old_int_, nullptr);
  }
  // A copy would put the old handlers back a second time, and too early.
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction old_term_ {};
  struct sigaction old_int_ {};
};

// Kills the child's whole group and waits for the child.
void kill_group(pid_t pid) {
  // A negative pid addresses the process group, whose id equals the child's pid because start
  // makes each child a group leader. The wait that follows reaps the child so no zombie stays
  // behind, and is repeated when a signal interrupts it.
  kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

struct Running {
  size_t job = 0;
  pid_t pid = 0;
  Clock::time_point deadline;
};

std::vector<std::string> child_environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) {
      // The equals sign is part of the comparison, so an override A=1 replaces A but leaves AB
      // alone.
      return o.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

// The result points into texts and ends with the null that posix_spawn expects, so texts must stay
// alive and unchanged while it is used.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// The child's pid, or 0 with result filled in.
pid_t start(const ProcessJob& job, const std::string& program, std::vector<std::string>& env,
            ProcessResult& result) {
  std::vector<std::string> args;
  args.reserve(job.args.size() + 1);
  args.push_back(program);
  args.insert(args.end(), job.args.begin(), job.args.end());
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string err = job.stderr_file.empty() ? "/dev/null" : job.stderr_file.string();
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Its own group: a terminal's Ctrl-C reaches the runner alone, which then ends the group.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno, so strerror gets that value.
  const int failed = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    result.end = ProcessEnd::NotStarted;
    result.why = "cannot start " + program + ": " + std::strerror(failed);
    return 0;
  }
  return pid;
}

ProcessResult ended(int status) {
  ProcessResult r;
  if (WIFEXITED(status)) {
    r.end = ProcessEnd::Exited;
    r.code = WEXITSTATUS(status);
  } else {
    r.end = ProcessEnd::Signalled;
    r.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return r;
}

}  // namespace

int run_processes(const std::vector<ProcessJob>& jobs, const RunnerSettings& settings,
                  const std::function<void(size_t, const ProcessResult&)>& done) {
  // Held until the function returns, so a stop that arrives during a done callback is also seen on
  // the next pass.
  const StopSignals stop;
  std::vector<std::string> env = child_environment(settings.environment);
  const auto limit = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(settings.timeout_seconds));
  const size_t parallel = static_cast<size_t>(std::max(1, settings.parallel));
  std::vector<Running> running;
  size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    // Read before new children start, so a stop never launches another job.
    if (const int signal = stop_signal; signal != 0) {
      ProcessResult interrupted;
      interrupted.end = ProcessEnd::Interrupted;
      interrupted.code = signal;
      interrupted.why = signal == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT";
      for (const Running& r : running) {
        kill_group(r.pid);
        done(r.job, interrupted);
      }
      interrupted.why = "not started: the sweep was stopped";
      for (; next < jobs.size(); ++next) done(next, interrupted);
      return signal;
    }
    // A job that cannot start is reported at once and takes no slot, so the loop goes straight on
    // to the next one.
    while (next < jobs.size() && running.size() < parallel) {
      ProcessResult failed;
      const pid_t pid = start(jobs[next], settings.program, env, failed);
      if (pid == 0) {
        done(next, failed);
      } else {
        // The limit counts from this child's own start; time spent waiting for a slot does not use
        // it up.
        running.push_back({next, pid, Clock::now() + limit});
      }
      ++next;
    }
    bool any_ended = false;
    for (size_t i = 0; i < running.size();) {
      int status = 0;
      // WNOHANG gives 0 while the child still runs. An exit is looked for before the deadline, so
      // a child that has finished by now counts as ended even if its time is up.
      const pid_t got = waitpid(running[i].pid, &status, WNOHANG);
      ProcessResult result;
      if (got == running[i].pid) {
        result = ended(status);
      } else if (got < 0 && errno != EINTR) {
        // Reaped by someone else: nothing more to learn of it.
        result.end = ProcessEnd::Signalled;
        result.why = std::string("lost the child: ") + std::strerror(errno);
      } else if (Clock::now() >= running[i].deadline) {
        kill_group(running[i].pid);
        result.end = ProcessEnd::TimedOut;
      } else {
        ++i;
        continue;
      }
      // The job index is copied before the erase, which moves the next child into place i; that is
      // why i does not advance here.
      const size_t job = running[i].job;
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      done(job, result);
      any_ended = true;
    }
    // Sleeps only when a pass ended nothing, so a freed slot is refilled without delay and an idle
    // wait does not spin.
    if (!any_ended && !running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

std::string own_program() {
  std::error_code ec;
  // On Linux this link names the running binary; if it cannot be read, the link's own path is
  // returned instead.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("/proc/self/exe") : self.string();
}

}  // namespace corvane::app
