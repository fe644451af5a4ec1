#pragma once
// An error in content: the file, where in it (a JSON pointer, or a line and column for
// malformed JSON) and what is wrong.
#include <string>
#include <vector>

namespace corvane {

struct ContentError {
  std::string file;     // relative to the content root, e.g. "scenes/1.json"
  std::string pointer;  // JSON pointer, e.g. "/objects/3/components/0/speed"; may be empty
  int line = 0;         // for malformed JSON; 0 otherwise
  int column = 0;
  std::string message;  // e.g. "expected float, got string"

  // "scenes/1.json: /objects/3/components/0/speed: expected float, got string"
  std::string text() const;
};

struct ValidationReport {
  std::vector<ContentError> errors;
  int files_checked = 0;

  bool ok() const { return errors.empty(); }
  // One error per line.
  std::string text() const;
};

}  // namespace corvane
