// corvane: the game's one program.
#include <iostream>

#include "app/cli/parse_options.h"
#include "app/cli/runner.h"

int main(int argc, char** argv) {
  using namespace corvane::app;
  ParseResult parsed = parse_options(argc, argv);
  if (!parsed.options) {
    if (parsed.help_shown) {
      std::cout << parsed.help_text;
    } else {
      std::cerr << "corvane: " << parsed.error << "\n";
    }
    return parsed.exit_code();
  }
  return run(*parsed.options);
}
