// The file reader: what it refuses and why, and that every reader of the tree goes through it.
#include "engine/runtime/file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
// GCC 12 at -O2 warns of an uninitialised std::function deep inside <regex>'s compiler, a
// known false positive of the library's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
#include <string>

namespace corvane {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("corvane_reader_" + std::to_string(::getpid()));
  TempDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A stream, stdio or system open, or a library's own file opener.
const std::regex& bypass_pattern() {
  static const std::regex pattern(
      R"((\bifstream\b|\bstd::fstream\b|\bfopen\s*\(|\bfreopen\s*\(|(^|[^\w.>])::open\s*\(|)"
      R"(\bopen\s*\(\s*\w+(\.\w+\(\))?\s*,\s*O_|SDL_RWFromFile|TTF_OpenFont\s*\(|IMG_Load\b|)"
      R"(Mix_LoadWAV\b|Mix_LoadMUS\b|sqlite3_open\w*\s*\())");
  return pattern;
}

void write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(FileReader, RefusesWhatIsNotARegularFileWithItsOwnReason) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    size_t cap;
    std::string reason;  // empty: read, giving "hello"
  };
  const Case cases[] = {
      {"a regular file", [](const fs::path& f) { write(f, "hello"); }, 5, ""},
      {"a link to a regular file",
       [](const fs::path& f) {
         write(fs::path(f) += ".target", "hello");
         fs::create_symlink(fs::path(f) += ".target", f);
       },
       5, ""},
      {"one byte over the cap", [](const fs::path& f) { write(f, "hello"); }, 4,
       "larger than the 4 bytes limit"},
      {"over a cap in MiB", [](const fs::path& f) { fs::resize_file((write(f, ""), f), 3 << 20); },
       size_t{2} << 20, "larger than the 2 MiB limit"},
      {"nothing there", [](const fs::path&) {}, 5, "No such file or directory"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, 5, "a folder, not a file"},
      {"a FIFO with no writer", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, 5,
       "a FIFO, not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, 5,
       "a device, not a regular file"},
      {"a loop of links", [](const fs::path& f) { fs::create_symlink(f, f); }, 5,
       "a loop of symbolic links, not a regular file"},
      {"a dangling link", [](const fs::path& f) { fs::create_symlink(fs::path(f) += ".gone", f); },
       5, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path / "f";
    c.make(file);
    std::string text = "left over", why;
    std::vector<uint8_t> bytes;
    const bool read = read_regular_file(file, c.cap, text, why);
    EXPECT_EQ(read, c.reason.empty()) << why;
    EXPECT_EQ(why, c.reason);
    if (read) {
      EXPECT_EQ(text, "hello");
    }
    std::string why_bytes;
    EXPECT_EQ(read_regular_file(file, c.cap, bytes, why_bytes), read);
    EXPECT_EQ(why_bytes, why);
    if (read) {
      EXPECT_EQ(bytes, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    }
  }
}

TEST(FileReader, ReadsPartsAndNoticesAFileThatShrank) {
  TempDir dir;
  const fs::path file = dir.path / "f";
  write(file, "0123456789");
  std::string why;
  auto f = ReadOnlyFile::open(file, 64, why);
  ASSERT_TRUE(f) << why;
  EXPECT_EQ(f->size(), 10u);
  struct Case {
    uint64_t offset;
    size_t n;
    std::string got;  // empty: refused
  };
  for (const Case& c : {Case{0, 4, "0123"}, Case{6, 4, "6789"}, Case{8, 4, ""}, Case{20, 1, ""}}) {
    std::string into(c.n, '?');
    EXPECT_EQ(f->read_at(c.offset, into.data(), c.n, why), !c.got.empty()) << c.offset;
    if (!c.got.empty()) {
      EXPECT_EQ(into, c.got);
    }
  }
  fs::resize_file(file, 3);
  char four[4];
  why.clear();
  EXPECT_FALSE(f->read_at(0, four, 4, why));
  EXPECT_EQ(why, "shorter than it was when opened");
}

// Every file the program reads comes in through the reader: a stream, stdio or system open, or
// a library's own file opener, anywhere else in the tree is a reader that bypasses its checks.
// Writers and the few that are no reader are named here with their reason.
TEST(FileReader, NoReaderOfTheTreeBypassesIt) {
  const char* root_env = std::getenv("CORVANE_SOURCE_DIR");
  ASSERT_TRUE(root_env) << "CORVANE_SOURCE_DIR is not set";
  const fs::path root = root_env;
  const std::map<std::string, std::string> allowed = {
      {"engine/runtime/file_reader.cpp", "the reader itself"},
      {"engine/runtime/log.cpp", "writes the log file"},
      {"app/headless/output_file.cpp", "writes outputs"},
      {"engine/store/data_folder_lock.cpp", "takes the data folder's lock"},
      {"engine/store/store.cpp", "SQLite opens its own database"},
  };
  const std::regex& reader = bypass_pattern();
  std::vector<std::string> found;
  size_t files = 0;
  for (const char* top : {"engine", "game", "app", "tools"}) {
    for (auto it = fs::recursive_directory_iterator(root / top);
         it != fs::recursive_directory_iterator(); ++it) {
      const fs::path& p = it->path();
      if (!it->is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
      ++files;
      const std::string rel = fs::relative(p, root).generic_string();
      std::ifstream in(p);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const auto comment = line.find("//");
        const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
        // Every pattern holds one of these words; the regex is slow in a debug build.
        const bool maybe =
            code.find("open") != std::string::npos || code.find("fstream") != std::string::npos ||
            code.find("Load") != std::string::npos || code.find("RWFromFile") != std::string::npos;
        if (maybe && std::regex_search(code, reader) && !allowed.count(rel))
          found.push_back(rel + ":" + std::to_string(n) + ": " + line);
      }
    }
  }
  EXPECT_GT(files, 100u);  // the walk saw the tree
  EXPECT_TRUE(found.empty()) << "reads that bypass engine/runtime/file_reader.h:\n"
                             << [&] {
                                  std::string all;
                                  for (const auto& f : found) all += f + "\n";
                                  return all;
                                }();
}

// The pattern itself: each way of opening a file is caught, and writers and look-alikes are not.
TEST(FileReader, TheBypassPatternCatchesEachWayOfOpening) {
  const std::regex& reader = bypass_pattern();
  struct Case {
    const char* line;
    bool caught;
  };
  const Case cases[] = {
      {"  std::ifstream in(file, std::ios::binary);", true},
      {"  std::fstream io(file);", true},
      {"  FILE* f = std::fopen(path.c_str(), \"r\");", true},
      {"  const int fd = ::open(file.c_str(), O_RDONLY);", true},
      {"  int fd = open(name, O_RDONLY);", true},
      {"  TTF_Font* f = TTF_OpenFont(file, 12);", true},
      {"  SDL_RWops* rw = SDL_RWFromFile(name, \"rb\");", true},
      {"  sqlite3_open_v2(name, &db, flags, nullptr);", true},
      {"  std::ofstream out(temp, std::ios::binary);", false},
      {"  auto s = Store::open(file);", false},
      {"  front->open(options);", false},
      {"  TTF_Font* f = TTF_OpenFontRW(rw, 1, size);", false},
  };
  for (const Case& c : cases) EXPECT_EQ(std::regex_search(c.line, reader), c.caught) << c.line;
}

}  // namespace
}  // namespace corvane
