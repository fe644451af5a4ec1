#pragma once
// Runs child processes, so many at once, each with its own time limit: the sweep's job runner.
// No shell: each child gets its program and arguments as a vector. Each child leads its own
// process group, so a time-out or a stop ends whatever it started too.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvane::app {

struct ProcessJob {
  std::vector<std::string> args;      // not counting the program
  std::filesystem::path stderr_file;  // the child's stderr; its stdout is dropped
};

// Interrupted: SIGTERM or SIGINT reached the runner; the job was ended, or never started.
enum class ProcessEnd { Exited, Signalled, TimedOut, NotStarted, Interrupted };

struct ProcessResult {
  ProcessEnd end = ProcessEnd::NotStarted;
  int code = 0;     // exit code, or the signal
  std::string why;  // NotStarted: the system's reason
};

struct RunnerSettings {
  std::string program;
  int parallel = 1;
  double timeout_seconds = 600;  // wall time; a child still running then is killed
  // NAME=VALUE added to (or replacing in) the environment the children inherit.
  std::vector<std::string> environment;
};

// Runs every job and calls done(index, result) as each ends, in the order they end. A SIGTERM
// or SIGINT while it runs kills every running child's group, reaps them, reports them and the
// jobs not yet started as Interrupted, and returns that signal; otherwise 0.
int run_processes(const std::vector<ProcessJob>& jobs, const RunnerSettings& settings,
                  const std::function<void(size_t, const ProcessResult&)>& done);

// The running program, for children of the same binary.
std::string own_program();

}  // namespace corvane::app
