#include "app/headless/log_route.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "app/headless/output_file.h"
#include "engine/runtime/log.h"

namespace corvane::app {

namespace {

// --log: kept open for the whole run, so a write that fails late is still reported.
OutputStream& log_output() {
  static OutputStream stream;
  return stream;
}

}  // namespace

bool route_log(const Options& o) {
  if (o.echo_log) {
    set_log_sink([](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    });
    return true;
  }
  if (o.log_file.empty()) return true;
  std::string error;
  if (!log_output().open(o.log_file, /*append=*/false, "the log", error)) {
    std::cerr << "corvane: " << error << "\n";
    return false;
  }
  set_log_sink([](std::string_view line) { log_output().write_line(line); });
  return true;
}

int finish_log(int code) {
  if (!log_output().is_open()) return code;
  reset_log_sink();
  std::string error;
  if (!log_output().close(error)) {
    std::cerr << "corvane: " << error << "\n";
    return code == 0 ? 2 : code;
  }
  return code;
}

}  // namespace corvane::app
