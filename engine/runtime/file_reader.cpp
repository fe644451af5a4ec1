/*
 * Opens regular files read-only under a size cap and reads them by position, in part or whole.
 * open() checks the descriptor it already holds, then wraps it in a ReadOnlyFile, which owns it
 * until destruction, a move or release_stream. The read_regular_file overloads chain open and
 * read_all for callers that want all the bytes at once. Failed opens and reads leave their reason
 * in why.
 */
#include "engine/runtime/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>
#include <utility>

namespace corvane {

namespace {

constexpr size_t kMiB = size_t{1} << 20;

std::string not_regular(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

std::string open_error(int error) {
  if (error == ELOOP) return "a loop of symbolic links, not a regular file";
  return std::strerror(error);
}

// Reads into a local string first, so out is untouched on failure. A string result is then moved;
// other byte containers get a copy.
template <class Bytes>
bool read_whole(const std::filesystem::path& file, size_t max_bytes, Bytes& out, std::string& why) {
  auto f = ReadOnlyFile::open(file, max_bytes, why);
  if (!f) return false;
  std::string text;
  if (!f->read_all(text, why)) return false;
  if constexpr (std::is_same_v<Bytes, std::string>) {
    out = std::move(text);
  } else {
    out.assign(text.begin(), text.end());
  }
  return true;
}

}  // namespace

size_t file_size_cap(FileKind kind) {
  switch (kind) {
    case FileKind::Resource:
      return 32 * kMiB;
    case FileKind::Wav:  // minutes of CD-quality stereo; the game's sounds are seconds long
    case FileKind::NavMeshBake:
    case FileKind::RunOutput:
      return 64 * kMiB;
    case FileKind::Font:
      // System fonts with every CJK glyph run to tens of MiB; they are streamed, not read whole.
      return 256 * kMiB;
  }
  // Reached by a kind with no case above.
  return 16 * kMiB;
}

std::string size_cap_text(size_t max_bytes) {
  // Whole MiB, rounded down: a cap of 1.5 MiB prints as "1 MiB", while 5000 prints as "5000
  // bytes".
  if (max_bytes >= kMiB) return std::to_string(max_bytes / kMiB) + " MiB";
  return std::to_string(max_bytes) + " bytes";
}

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::filesystem::path& file, size_t max_bytes,
                                               std::string& why) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = open_error(errno);
    return std::nullopt;
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so replacing the file at that path cannot change
  // what was checked.
  if (::fstat(fd, &st) != 0) {
    // Taken before close, which may overwrite errno.
    why = std::strerror(errno);
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    why = not_regular(st.st_mode);
    ::close(fd);
    return std::nullopt;
  }
  if (static_cast<uint64_t>(st.st_size) > max_bytes) {
    why = "larger than the " + size_cap_text(max_bytes) + " limit";
    ::close(fd);
    return std::nullopt;
  }
  return ReadOnlyFile(fd, static_cast<uint64_t>(st.st_size), max_bytes);
}

// -1 marks the source as empty, so its destructor closes nothing.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), max_(other.max_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  // Without this test, self-assignment would close the descriptor it is about to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    max_ = other.max_;
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReadOnlyFile::read_at(uint64_t offset, void* into, size_t n, std::string& why) const {
  auto* p = static_cast<char*>(into);
  size_t done = 0;
  while (done < n) {
    // pread may return less than asked, so the loop continues from there: 60 of 100 bytes leaves
    // 40 to read at offset + 60. It does not move the descriptor's own position, so reads do not
    // disturb one another.
    const ssize_t got = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      return false;
    }
    // The end came before n bytes: the file shrank, or the range runs past its end.
    if (got == 0) {
      why = "shorter than it was when opened";
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool ReadOnlyFile::read_all(std::string& out, std::string& why) const {
  out.clear();
  // The size at opening is only a hint for the allocation; the loop runs until pread reports the
  // end. On failure, out keeps the bytes read so far.
  out.reserve(static_cast<size_t>(size_));
  char buffer[65536];
  for (uint64_t at = 0;;) {
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, static_cast<off_t>(at));
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    // A file that grows while we read is still held to the cap.
    if (out.size() + static_cast<size_t>(n) > max_) {
      why = "larger than the " + size_cap_text(max_) + " limit";
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
    at += static_cast<uint64_t>(n);
  }
  return true;
}

std::FILE* ReadOnlyFile::release_stream() {
  std::FILE* stream = fd_ >= 0 ? ::fdopen(fd_, "rb") : nullptr;
  // The stream now owns the descriptor, and fclose will close it. If fdopen fails, this object
  // still owns it and null is returned.
  if (stream) fd_ = -1;
  return stream;
}

bool read_regular_file(const std::filesystem::path& file, size_t max_bytes, std::string& out,
                       std::string& why) {
  return read_whole(file, max_bytes, out, why);
}

bool read_regular_file(const std::filesystem::path& file, size_t max_bytes,
                       std::vector<uint8_t>& out, std::string& why) {
  return read_whole(file, max_bytes, out, why);
}

}  // namespace corvane
