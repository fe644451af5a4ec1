#pragma once
// The one way files come in: content, assets, bakes, scripts, recordings, prefs, settings.
// Only regular files are read (a folder, FIFO, device, socket or loop of links is refused with
// its own reason), each kind has a size cap, and the open never blocks, so a FIFO or a device
// in the data folder cannot hang or exhaust a run. The reason is a short phrase; the caller
// names the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// Size caps by kind of file; JSON kinds keep theirs beside their depth caps (json_reader.h).
enum class FileKind { Resource, Wav, NavMeshBake, Font, RunOutput };
size_t file_size_cap(FileKind kind);

// "16 MiB", for the reasons below.
std::string size_cap_text(size_t max_bytes);

// A regular file opened for reading, at most max_bytes long when opened. Move only.
class ReadOnlyFile {
 public:
  // Empty with the reason ("a folder, not a file", "a FIFO, not a regular file", "larger than
  // the 16 MiB limit", the system's error).
  static std::optional<ReadOnlyFile> open(const std::filesystem::path& file, size_t max_bytes,
                                          std::string& why);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  uint64_t size() const { return size_; }
  // Exactly n bytes from offset; false with the reason when the file holds fewer.
  bool read_at(uint64_t offset, void* into, size_t n, std::string& why) const;
  // The rest of the file from the current start, still held to the cap (a file that grows while
  // it is read is refused).
  bool read_all(std::string& out, std::string& why) const;
  // A stdio stream over the file for a library that reads as it goes (fonts); the stream owns
  // the file from then on. Null when it cannot be made.
  std::FILE* release_stream();

 private:
  ReadOnlyFile(int fd, uint64_t size, size_t max_bytes) : fd_(fd), size_(size), max_(max_bytes) {}
  int fd_ = -1;
  uint64_t size_ = 0;
  size_t max_ = 0;
};

// A whole regular file of at most max_bytes; false with the reason.
bool read_regular_file(const std::filesystem::path& file, size_t max_bytes, std::string& out,
                       std::string& why);
bool read_regular_file(const std::filesystem::path& file, size_t max_bytes,
                       std::vector<uint8_t>& out, std::string& why);

}  // namespace corvane
