// corvane: the game's one program.
#include <exception>
#include <iostream>

#include "app/cli/parse_options.h"
#include "app/cli/runner.h"
#include "app/headless/error_line.h"

namespace {

int run_main(int argc, char** argv) {
  using namespace corvane::app;
  ParseResult parsed = parse_options(argc, argv);
  if (!parsed.options) {
    if (parsed.help_shown) {
      std::cout << parsed.help_text;
    } else {
      print_error(parsed.error);
    }
    return parsed.exit_code();
  }
  return run(*parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
  // The last resort: whatever was missed ends the run with one line, not an abort.
  try {
    return run_main(argc, argv);
  } catch (const std::exception& e) {
    corvane::app::print_error(std::string("internal error: ") + e.what());
  } catch (...) {
    corvane::app::print_error("internal error of an unknown kind");
  }
  return 2;
}
