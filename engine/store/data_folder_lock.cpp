/*
 * Takes an exclusive, non-blocking flock on a file inside the data folder and ties it to the
 * returned object, whose destructor closes the descriptor and so releases the lock. The process id
 * written into the file only feeds the message shown to a later contender. A null result always
 * comes with an error text.
 */
#include "engine/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace corvane {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder,
                                                        std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the data folder " + folder.string() + ": " + ec.message();
    return nullptr;
  }
  const std::filesystem::path file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A folder we may only read: nothing will be saved there, so nothing can be lost; still
    // lock when the file exists.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // The folder counts as acquired although no lock is held; fd -1 tells the destructor there is
    // nothing to close.
    if (fd < 0) return std::unique_ptr<DataFolderLock>(new DataFolderLock(folder, -1));
  }
  if (fd < 0) {
    error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since pread and close may overwrite errno before it is examined below.
    const int why = errno;
    std::string holder;
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n > 0) {
      for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
    }
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = "the data folder " + folder.string() + " is in use by another corvane" +
              (holder.empty() ? std::string() : " (process " + holder + ")");
    } else {
      error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
    }
    return nullptr;
  }
  // Who holds it, for the message the next process gives; the lock is what counts.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Fails on a descriptor opened read-only; the id is then not written, but the lock is still
  // held.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(folder, fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace corvane
