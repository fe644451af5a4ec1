/*
 * Carries out the parsed command and returns its exit code. run first settles a bare command as a
 * window or a headless run, then routes the log for Play and Run, whose results pass through
 * finish_log on the way out. The other commands go straight to their own functions. run_guarded
 * stands around all of it and turns exceptions into exit code 2.
 */
#include "app/cli/runner.h"

#include <exception>
#include <filesystem>
#include <iostream>

#include "app/headless/error_line.h"
#include "app/headless/log_route.h"
#include "app/headless/run.h"
#include "app/sweep/campaign.h"
#include "app/sweep/sweep.h"
#include "app/window/play.h"
#include "engine/render/window_front_end.h"
#include "engine/scenes/content_root.h"
#include "engine/scenes/schema.h"
#include "engine/scenes/validate.h"

namespace corvane::app {

namespace {

int run_validate(const Options& o) {
  std::filesystem::path dir =
      o.content_dir.empty() ? content_root() : std::filesystem::path(o.content_dir);
  ValidationReport report = validate_content(dir);
  for (const auto& e : report.errors) std::cerr << e.text() << "\n";
  // The whole list is printed before the count, so one call shows each error the report holds.
  if (!report.errors.empty()) {
    std::cerr << report.errors.size() << " error(s) in " << dir.string() << "\n";
    return 1;
  }
  std::cout << "content is valid: " << dir.string() << "\n";
  return 0;
}

int run_schema() {
  std::cout << generate_schema().dump(2) << "\n";
  return 0;
}

}  // namespace

int run_guarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    print_error(std::string("internal error: ") + e.what());
  } catch (...) {
    print_error("internal error of an unknown kind");
  }
  return 2;
}

int run(const Options& options) {
  Options o = options;
  // Settled before route_log, whose condition looks at the resolved command. Without a display the
  // reason is printed and headless_fallback supplies the options to go on with.
  if (o.command == Command::Default) {
    std::string why;
    if (display_available(why)) {
      o.command = Command::Play;
    } else {
      print_error(why);
      o = headless_fallback(o);
    }
  }
  if ((o.command == Command::Play || o.command == Command::Run) && !route_log(o)) return 2;
  switch (o.command) {
    case Command::Play:
      return finish_log(run_window(o));
    case Command::Run:
      return finish_log(run_headless(o));
    case Command::Validate:
      return run_validate(o);
    case Command::Schema:
      return run_schema();
    case Command::Sweep:
      return run_sweep(o);
    case Command::Campaign:
      return run_campaign(o);
    // Named instead of a default label, so compilers can warn when a new Command has no case.
    case Command::Default:
      break;
  }
  return 0;
}

}  // namespace corvane::app
