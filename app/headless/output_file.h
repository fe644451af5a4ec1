#pragma once
// Files the command line asks for (--summary, --log, --prefs-out, --record): a failed or short
// write is an error with the system's reason ("No space left on device"), never a silent
// success. `what` names the file's role in the message: "the summary".
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::app {

// Creates or truncates the file and writes all of data.
bool write_file_or_report(const std::filesystem::path& file, std::string_view data,
                          std::string_view what, std::string& error);

// Replaces the file whole, or leaves it as it was: written to a temporary file beside it and
// renamed over it. Only a regular file (or none) is replaced; the temporary never stays.
bool replace_file_or_report(const std::filesystem::path& file, std::string_view data,
                            std::string_view what, std::string& error);

// A file written line by line as the run goes (the log); the first failure is kept and
// reported by close().
class OutputStream {
 public:
  OutputStream() = default;
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Appends, or truncates first.
  bool open(const std::filesystem::path& file, bool append, std::string_view what,
            std::string& error);
  void write_line(std::string_view line);
  // Flushes and closes; false with the first failure since open.
  bool close(std::string& error);
  bool is_open() const { return file_ != nullptr; }

 private:
  void fail(int code);
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::string what_;
  int first_error_ = 0;
};

}  // namespace corvane::app
