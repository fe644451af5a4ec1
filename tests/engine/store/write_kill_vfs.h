/*
 * Stands between SQLite and the process's default VFS so that a test can cut the process off at an
 * exact write. install() copies the default VFS, swaps in its own xOpen and registers the copy as
 * the new default. From then on an opened file is a small wrapper in front of the real one, and
 * the method table hands its calls on; xWrite alone adds the count and the kill. All state sits in
 * one static State, and arm() may come before or after install().
 */
#pragma once
// Kill injection for store tests: an SQLite file layer over the default one that counts every
// write to any file (database, WAL, journal) and SIGKILLs the process at the chosen one. Only for
// a forked child; install before the store opens.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

namespace corvane::test {

class WriteKillVfs {
 public:
  // Writes from now on are counted; the process is killed at write number `kill_at` (1-based;
  // 0 never kills).
  static void arm(long kill_at) {
    // Restarting at zero keeps writes made before arm() from shifting the kill point.
    state().count = 0;
    state().kill_at = kill_at;
    state().armed = true;
  }
  // Writes counted since arm().
  static long writes() { return state().count; }

  // Makes the counting layer the default one for this process.
  static void install() {
    State& s = state();
    // A second run would find this layer as the default and take it as its own base, so open()
    // would call itself without end.
    if (s.installed) return;
    s.base = sqlite3_vfs_find(nullptr);
    s.vfs = *s.base;
    s.vfs.zName = "write_kill";
    // SQLite allocates szOsFile bytes per file, so this must hold the wrapper plus whatever the
    // base VFS needs.
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.base->szOsFile;
    s.vfs.xOpen = &open;
    s.vfs.pNext = nullptr;
    if (sqlite3_vfs_register(&s.vfs, 1) != SQLITE_OK) std::abort();
    s.installed = true;
  }

 private:
  // `base` must stay the first member: SQLite only knows a sqlite3_file*, which is cast back to
  // File*.
  struct File {
    sqlite3_file base;  // our methods
    sqlite3_file* real;
  };
  struct State {
    sqlite3_vfs* base = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    bool installed = false;
    bool armed = false;
    long count = 0;
    long kill_at = 0;
  };
  // SQLite keeps pointers to the VFS and the method table, so both need static storage.
  static State& state() {
    static State s;
    return s;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int open_flags,
                  int* out_flags) {
    State& vfs = state();
    File* wrapper = reinterpret_cast<File*>(file);
    // The real file lives directly behind the wrapper, in the same SQLite allocation, so nothing
    // here frees it.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    const int opened = vfs.base->xOpen(vfs.base, name, wrapper->real, open_flags, out_flags);
    // Null methods tell SQLite that there is no open file to close.
    if (opened != SQLITE_OK || !wrapper->real->pMethods) {
      wrapper->base.pMethods = nullptr;
      return opened;
    }
    // One table serves all open files and is refilled on each open; real(f) decides which file a
    // call reaches.
    vfs.methods = *wrapper->real->pMethods;
    vfs.methods.xClose = [](sqlite3_file* f) {
      const int rc = real(f)->pMethods->xClose(real(f));
      f->pMethods = nullptr;
      return rc;
    };
    vfs.methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
      return real(f)->pMethods->xRead(real(f), b, n, at);
    };
    vfs.methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
      State& s = state();
      // The kill comes before the forward: with kill_at 3, writes 1 and 2 reach the file and the
      // third does not. The count is raised first, so it is at least 1 here and never equals 0.
      if (s.armed && ++s.count == s.kill_at) ::kill(::getpid(), SIGKILL);
      return real(f)->pMethods->xWrite(real(f), b, n, at);
    };
    // Truncates, like syncs and shared-memory calls, are not counted, so a kill point is always an
    // xWrite.
    vfs.methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return real(f)->pMethods->xTruncate(real(f), size);
    };
    vfs.methods.xSync = [](sqlite3_file* f, int flags) {
      return real(f)->pMethods->xSync(real(f), flags);
    };
    vfs.methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return real(f)->pMethods->xFileSize(real(f), size);
    };
    vfs.methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    vfs.methods.xUnlock = [](sqlite3_file* f, int l) {
      return real(f)->pMethods->xUnlock(real(f), l);
    };
    vfs.methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    vfs.methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    vfs.methods.xSectorSize = [](sqlite3_file* f) {
      return real(f)->pMethods->xSectorSize(real(f));
    };
    vfs.methods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    vfs.methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    };
    vfs.methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    vfs.methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    vfs.methods.xShmUnmap = [](sqlite3_file* f, int del) {
      return real(f)->pMethods->xShmUnmap(real(f), del);
    };
    vfs.methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
      return real(f)->pMethods->xFetch(real(f), at, n, out);
    };
    vfs.methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
      return real(f)->pMethods->xUnfetch(real(f), at, p);
    };
    wrapper->base.pMethods = &vfs.methods;
    return opened;
  }
};

}  // namespace corvane::test
