#pragma once
// What the program says on stderr when it refuses or fails: one line, at most 200 characters,
// printable. Names and values in it come from files and the command line, so control bytes
// (a newline, a terminal escape) are shown as \xHH and a long message is cut with "...".
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::app {

inline constexpr size_t kMostErrorLineChars = 200;

// "corvane: " and the message, made safe as above.
std::string error_line(std::string_view message);
// Writes error_line(message) and a newline to stderr.
void print_error(std::string_view message);

}  // namespace corvane::app
