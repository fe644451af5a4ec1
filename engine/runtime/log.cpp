/*
 * Routes each line to one process-wide sink, or to stderr when none is set. A single mutex guards
 * both the sink's replacement and its use, so lines from several threads do not interleave.
 */
#include "engine/runtime/log.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace corvane {

namespace {
struct LogState {
  std::mutex mutex;
  LogSink sink;
  std::shared_ptr<FILE> file;
};
LogState& state() {
  static LogState s;
  return s;
}
void write_stderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}
}  // namespace

void log(std::string_view text) {
  auto& s = state();
  // Held while the sink runs, so a sink must not call log itself: std::mutex is not recursive.
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(text);
  } else {
    write_stderr(text);
  }
}

void log_engine(std::string_view module, std::string_view text) {
  std::string line;
  line.reserve(module.size() + text.size() + 3);
  line += '[';
  line += module;
  line += "] ";
  line += text;
  log(line);
}

void set_log_sink(LogSink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void reset_log_sink() {
  set_log_sink(nullptr);
}

bool set_log_file(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  // The sink's copies share the file, which closes when the last of them is dropped.
  std::shared_ptr<FILE> file(f, [](FILE* p) { std::fclose(p); });
  set_log_sink([file](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), file.get());
    std::fputc('\n', file.get());
    // Flushed per line, so nothing waits in the stdio buffer if the run dies.
    std::fflush(file.get());
  });
  return true;
}

LogCapture::LogCapture() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  previous_ = s.sink;
  // The sink holds this object's address, so the destructor must put the old one back; nested
  // captures must end in reverse order.
  s.sink = [this](std::string_view line) { lines_.emplace_back(line); };
}

LogCapture::~LogCapture() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(previous_);
}

bool LogCapture::contains(std::string_view line) const {
  return count(line) > 0;
}

size_t LogCapture::count(std::string_view line) const {
  size_t n = 0;
  for (const auto& l : lines_) n += (l == line);
  return n;
}

}  // namespace corvane
