// corvane: the game's one program.
#include <iostream>

#include "app/cli/parse_options.h"
#include "app/cli/runner.h"
#include "app/headless/error_line.h"

int main(int argc, char** argv) {
  using namespace corvane::app;
  // Parsing runs inside the guard too, so an exception thrown while the command line is read also
  // ends as one error line and exit code 2.
  return run_guarded([&] {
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
  });
}
