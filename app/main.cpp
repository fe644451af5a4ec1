// corvane: the game's one program.
#include <cstdio>
#include <iostream>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  using namespace corvane::app;
  std::string error, help;
  bool help_shown = false;
  auto options = parse_options(argc, argv, error, help_shown, help);
  if (!options) {
    if (help_shown) {
      std::cout << help;
      return 0;
    }
    std::cerr << "corvane: " << error << "\n";
    return 2;
  }
  return run(*options);
}
