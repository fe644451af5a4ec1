/*
 * Writes files so that a failure comes back as one line with the system's reason. The two
 * whole-file functions share write_all() and failure(); one overwrites in place, the other goes
 * through a temporary file and a rename. OutputStream serves output that grows during a run:
 * write_line() reports nothing itself, the first error stays in first_error_, and close() turns it
 * into the message. A stream left to its destructor is closed without any report.
 */
#include "app/headless/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvane::app {

namespace {

std::string failure(std::string_view what, const std::filesystem::path& file, int code) {
  return "cannot write " + std::string(what) + " " + file.string() + ": " + std::strerror(code);
}

// All of data, or the errno of the first failure.
int write_all(int fd, std::string_view data) {
  // One write() may take only part of the data: if 4096 of 10000 bytes are accepted, the next turn
  // starts at the remaining 5904.
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      // A signal came in before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // No progress and no errno to explain it; going on could loop forever.
    if (n == 0) return EIO;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

bool write_file_or_report(const std::filesystem::path& file, std::string_view data,
                          std::string_view what, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = failure(what, file, errno);
    return false;
  }
  int code = write_all(fd, data);
  // close() can be the first call to report a failed write, but an earlier error is nearer the
  // cause and is kept.
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) {
    error = failure(what, file, code);
    return false;
  }
  return true;
}

bool replace_file_or_report(const std::filesystem::path& file, std::string_view data,
                            std::string_view what, std::string& error) {
  struct stat st {};
  // lstat() does not follow links, so a symbolic link is refused as well; the rename would replace
  // the link itself, not its target.
  if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "cannot write " + std::string(what) + " " + file.string() +
            (S_ISDIR(st.st_mode) ? ": it is a folder" : ": not a regular file");
    return false;
  }
  // In the same folder, since rename() cannot cross file systems. mkstemp() overwrites the X's
  // with the name it picked.
  std::string temp = file.string() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = failure(what, file, errno);
    return false;
  }
  // mkstemp() creates the file readable by its owner only, and the rename would carry that mode
  // over.
  int code = ::fchmod(fd, 0644) == 0 ? 0 : errno;
  if (code == 0) code = write_all(fd, data);
  // The data must be on disk before the name points at it.
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temp.c_str(), file.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    error = failure(what, file, code);
    return false;
  }
  return true;
}

OutputStream::~OutputStream() {
  if (file_) std::fclose(file_);
}

bool OutputStream::open(const std::filesystem::path& file, bool append, std::string_view what,
                        std::string& error) {
  path_ = file;
  what_ = what;
  first_error_ = 0;
  file_ = std::fopen(file.c_str(), append ? "ae" : "we");
  if (!file_) {
    error = failure(what, file, errno);
    return false;
  }
  return true;
}

void OutputStream::fail(int code) {
  // A stdio call can fail with errno still 0, which would read as success here, so EIO stands in.
  if (first_error_ == 0) first_error_ = code != 0 ? code : EIO;
}

void OutputStream::write_line(std::string_view line) {
  // After one failure later lines are dropped, so the file does not carry on past a gap.
  if (!file_ || first_error_ != 0) return;
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fputc('\n', file_) == EOF || std::fflush(file_) != 0)
    fail(errno);
}

bool OutputStream::close(std::string& error) {
  if (file_) {
    errno = 0;
    if (std::fflush(file_) != 0) fail(errno);
    if (std::fclose(file_) != 0) fail(errno);
    // fclose() ends the stream even when it fails, so the pointer is cleared to keep the
    // destructor from closing it again.
    file_ = nullptr;
  }
  if (first_error_ != 0) {
    error = failure(what_, path_, first_error_);
    return false;
  }
  return true;
}

}  // namespace corvane::app
