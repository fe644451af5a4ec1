#include "app/headless/log_route.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "app/headless/error_line.h"
#include "app/headless/output_file.h"
#include "engine/runtime/log.h"

namespace corvane::app {

namespace {

// --log: kept open for the whole run, so a write that fails late is still reported.
OutputStream& log_output() {
  static OutputStream stream;
  return stream;
}

void write_stderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

bool route_log(const Options& o) {
  if (o.log_file.empty()) {
    // Without a file the engine's own sink (stderr) stands, unless the narration wants it quiet.
    if (o.narrate && !o.verbose) set_log_sink([](std::string_view) {});
    return true;
  }
  std::string error;
  if (!log_output().open(o.log_file, /*append=*/false, "the log", error)) {
    print_error(error);
    return false;
  }
  if (o.verbose) {
    set_log_sink([](std::string_view line) {
      log_output().write_line(line);
      write_stderr(line);
    });
  } else {
    set_log_sink([](std::string_view line) { log_output().write_line(line); });
  }
  return true;
}

int finish_log(int code) {
  if (!log_output().is_open()) return code;
  reset_log_sink();
  std::string error;
  if (!log_output().close(error)) {
    print_error(error);
    return code == 0 ? 2 : code;
  }
  return code;
}

}  // namespace corvane::app
