#pragma once
// The platform log: one plain line per call. Game texts carry no level or prefix.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Writes one line to the current sink.
void log(std::string_view text);
// Engine diagnostics carry a prefix naming the module, e.g. "[physics] ".
void log_engine(std::string_view module, std::string_view text);

// Where lines go. The default is stderr.
using LogSink = std::function<void(std::string_view line)>;
void set_log_sink(LogSink sink);
void reset_log_sink();
// Sends lines to a file, which starts empty: a run's log holds that run only, as its other
// output files do. Returns false and keeps the old sink if it cannot open.
bool set_log_file(const std::string& path);

// Collects lines for tests; restores the previous sink when destroyed.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  size_t count(std::string_view line) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  LogSink previous_;
};

}  // namespace corvane
