#pragma once
// JSON pointer tokens, for error messages that name where in a file something is wrong.
#include <string>
#include <string_view>

namespace corvane {

// One key as a pointer token: '~' and '/' are escaped ("a/b" -> "a~1b").
inline std::string json_pointer_token(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace corvane
