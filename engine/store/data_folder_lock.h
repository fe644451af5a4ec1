#pragma once
// One process per save: an advisory lock on a data folder, held while the lock lives. A second
// process asking for the same folder is refused at once, never made to wait or share. The lock
// goes with the process, so a crash never leaves the folder locked.
#include <filesystem>
#include <memory>
#include <string>

namespace corvane {

class DataFolderLock {
 public:
  // The lock file inside the folder; it is left in place (removing it would race).
  static constexpr const char* kFileName = "corvane.lock";

  // Creates the folder when missing. nullptr with `error` when another process holds it
  // ("... is in use by another corvane (process 123)") or it cannot be locked at all.
  static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder,
                                                 std::string& error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  DataFolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
  std::filesystem::path folder_;
  int fd_ = -1;
};

}  // namespace corvane
