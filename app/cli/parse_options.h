#pragma once
// The command line of `corvane` read into Options: CLI11, with numbers read strictly.
#include <optional>
#include <string>
#include <vector>

#include "app/headless/options.h"

namespace corvane::app {

struct ParseResult {
  std::optional<Options> options;  // empty on --help or a bad command line
  std::string error;               // one line when the command line is bad
  bool help_shown = false;
  std::string help_text;
  // 0 for help, 2 for a bad command line; meaningless when options is set.
  int exit_code() const { return help_shown ? 0 : 2; }
};

// argv[0] is the program name.
ParseResult parse_options(int argc, const char* const* argv);
ParseResult parse_options(const std::vector<std::string>& args);

}  // namespace corvane::app
