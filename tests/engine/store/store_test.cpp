/*
 * Exercises the key-value store from the outside: most tests open it on a file in a temporary
 * folder, write, let it go out of scope and open the same path again, so the second round of
 * checks can only be answered from disk. Parameterised suites feed tables of cases for types, text
 * encoding, damaged rows and files, permissions, paths and imports. Two tests fork a writer and
 * kill it, learning through a pipe which writes had returned. Where a problem should be reported,
 * a LogCapture is created before the open and the number of log lines is checked as well as the
 * values.
 */
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/runtime/log.h"
#include "engine/store/store_fixture.h"

namespace corvane {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, which the comparison with a moved file depends on. A file
// that cannot be opened reads as an empty string.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole content. The stream closes on return, so the bytes are written out before the
// caller opens the path with SQLite.
void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Lists the files beside this one whose names start with its own name plus ".corrupt-", so for
// prefs.db the prefix is "prefs.db.corrupt-". Names containing "-wal" are left out, so a journal
// moved along with its database does not count as a second one.
std::vector<fs::path> moved_aside(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& e : fs::directory_iterator(file.parent_path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos) {
      found.push_back(e.path());
    }
  }
  return found;
}

// --- Types and defaults ----------------------------------------------------------------------

struct TypeCase {
  const char* name;
  std::function<void(Store&)> write;
  // The three expected values are what each getter returns when called with the defaults -1, -1.5f
  // and "dflt". A case that stores an int therefore expects the defaults from the other two
  // getters.
  int32_t as_int;
  float as_float;
  std::string as_string;
  bool present;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures, where it would otherwise dump the struct's raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(StoreTypes, ReadsMatchTheStoredTypeAndSurviveReopen) {
  const TypeCase& c = GetParam();
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // Runs twice with the same expectations, first on the store that made the writes and then on a
  // new one. The trace label tells which of the two rounds failed.
  auto check = [&](const Store& s, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(s.get_int("k", -1), c.as_int);
    EXPECT_EQ(s.get_float("k", -1.5f), c.as_float);
    EXPECT_EQ(s.get_string("k", "dflt"), c.as_string);
    EXPECT_EQ(s.has_key("k"), c.present);
  };
  {
    // The enclosing block destroys this store before the file is opened again, so the second check
    // cannot be served from its cache.
    auto store = Store::open(file);
    ASSERT_TRUE(store->persistent());
    c.write(*store);
    check(*store, "cached");
  }
  // The temporary store lives until the end of this full expression, so the reference held by
  // check stays valid throughout the call.
  check(*Store::open(file), "after reopen");
}

INSTANTIATE_TEST_SUITE_P(
    All, StoreTypes,
    ::testing::Values(
        TypeCase{"missing", [](Store&) {}, -1, -1.5f, "dflt", false},
        TypeCase{"int", [](Store& s) { s.set_int("k", 42); }, 42, -1.5f, "dflt", true},
        TypeCase{"float", [](Store& s) { s.set_float("k", 2.25f); }, -1, 2.25f, "dflt", true},
        TypeCase{"string", [](Store& s) { s.set_string("k", "hi"); }, -1, -1.5f, "hi", true},
        TypeCase{"digits stay text", [](Store& s) { s.set_string("k", "42"); }, -1, -1.5f, "42",
                 true},
        TypeCase{"last type wins",
                 [](Store& s) {
                   // The second set replaces the type along with the value: get_int must give -1
                   // afterwards, not the earlier 7.
                   s.set_int("k", 7);
                   s.set_string("k", "seven");
                 },
                 -1, -1.5f, "seven", true},
        TypeCase{"deleted",
                 [](Store& s) {
                   s.set_int("k", 7);
                   s.delete_key("k");
                 },
                 -1, -1.5f, "dflt", false}),
    [](const auto& test_case) {
      // Test names may hold only letters, digits and underscores, so "digits stay text" becomes
      // "digits_stay_text". The cast matters because isalnum is undefined for negative char
      // values.
      std::string n = test_case.param.name;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST(Store, EdgeValuesAndHostileKeysRoundTrip) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // Pasted into a statement as text, this key would close the quoted literal and drop the table.
  // It comes back unchanged only if keys are kept apart from the SQL.
  const std::string hostile = "x'); DROP TABLE prefs; --";
  // The explicit length 3 keeps the NUL and the b after it; built from the bare literal, the
  // string would stop after "a". The test thus also covers reads that rely on a terminator.
  const std::string text_with_nul = std::string("a\0b", 3) + "金币不足！";
  {
    auto s = Store::open(file);
    s->set_int("min", std::numeric_limits<int32_t>::min());
    s->set_int("max", std::numeric_limits<int32_t>::max());
    // The smallest positive float turns into zero if it passes through a format or a rounding with
    // too little range.
    s->set_float("tiny", std::numeric_limits<float>::denorm_min());
    s->set_float("nan", std::numeric_limits<float>::quiet_NaN());
    s->set_string(hostile, "still here");
    s->set_string("", "empty key");
    s->set_string("语言", text_with_nul);
  }
  auto s = Store::open(file);
  EXPECT_EQ(s->get_int("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s->get_int("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(s->get_float("tiny"), std::numeric_limits<float>::denorm_min());
  // NaN is unequal to itself, so EXPECT_EQ could not be used. The default of 1.0f makes a missing
  // key fail here too.
  EXPECT_TRUE(std::isnan(s->get_float("nan", 1.0f)));
  EXPECT_EQ(s->get_string(hostile), "still here");
  EXPECT_EQ(s->get_string(""), "empty key");
  EXPECT_EQ(s->get_string("语言"), text_with_nul);
  // Seven distinct keys were set above, so a lost, merged or extra row shows up in the count.
  EXPECT_EQ(s->size(), 7u);
}

TEST(Store, EachSetIsCommittedAtOnceToAWalFile) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto store = Store::open(file);
  ASSERT_TRUE(store->set_int("coins", 75));

  // A second reader sees the value while the store is still open: nothing waits in a buffer.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Returns the first column of the first row as text, or an empty string when the statement fails
  // or yields no row. SQLite converts an integer column on request, so a stored 75 arrives as
  // "75".
  auto text_of = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // The text belongs to the statement and dies with it, so it is copied into out before the
      // finalize below.
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // Finalizing also ends this connection's read transaction. Left open, it would pin the old
    // snapshot and the later query would still see 75 instead of 80.
    sqlite3_finalize(stmt);
    return out;
  };
  // WAL mode is recorded in the database file itself, so a separate connection reports it as well.
  EXPECT_EQ(text_of("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(text_of("SELECT value FROM prefs WHERE key = 'coins'"), "75");
  ASSERT_TRUE(store->set_int("coins", 80));
  EXPECT_EQ(text_of("SELECT value FROM prefs WHERE key = 'coins'"), "80");
  sqlite3_close(db);
}

TEST(Store, DeleteAllClearsCacheAndFile) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    auto s = Store::open(file);
    s->set_int("a", 1);
    s->set_float("b", 2.0f);
    s->set_string("c", "3");
    // The checks that follow in this block look at the cache, and those after the reopen look at
    // the file. The key set after the deletion shows that the store stays usable and that its
    // clearing does not swallow later writes.
    EXPECT_TRUE(s->delete_all());
    EXPECT_EQ(s->size(), 0u);
    EXPECT_FALSE(s->has_key("a"));
    s->set_int("after", 9);
  }
  auto s = Store::open(file);
  EXPECT_FALSE(s->has_key("a"));
  EXPECT_FALSE(s->has_key("b"));
  EXPECT_FALSE(s->has_key("c"));
  EXPECT_EQ(s->get_int("after"), 9);
}

// --- Crash safety ----------------------------------------------------------------------------

TEST(Store, SigkillMidWritesLosesNothingConfirmed) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    // The store is opened after the fork, in the child alone, because an SQLite connection must
    // not be carried across a fork.
    auto store = Store::open(file);
    // The loop has no exit of its own: it ends when the parent kills the process or when the pipe
    // write fails.
    for (int32_t i = 0;; ++i) {
      const std::string n = std::to_string(i);
      store->set_int("coins_" + n, i);
      store->set_string("name_" + n, "weapon " + n);
      store->set_int("total", i);
      // Only a value whose set has returned counts as confirmed.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // The parent must give up its copy of the write end, or read would keep waiting after the
  // child's death instead of reporting the end of the pipe.
  close(fds[1]);
  int32_t confirmed = -1;
  int32_t value;
  bool killed = false;
  // Reading goes on after the kill until the pipe is empty. Numbers already in it belong to sets
  // that had returned, so they raise confirmed and have to be found in the file too.
  while (read(fds[0], &value, sizeof value) == sizeof value) {
    confirmed = value;
    if (!killed && confirmed >= 400) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Shows that the child died from the signal in the middle of its work and did not leave through
  // _exit(1).
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_GE(confirmed, 400);

  LogCapture capture;
  auto store = Store::open(file);
  ASSERT_TRUE(store->persistent());
  // The streamed front() is evaluated only when the expectation fails, which means there is at
  // least one line to take.
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
  // The child may have finished another round before it was killed without reporting it. With 412
  // as the last number read, a total of 413 is correct and 411 is a lost write.
  EXPECT_GE(store->get_int("total", -1), confirmed);
  int32_t missing = 0;
  for (int32_t i = 0; i <= confirmed; ++i) {
    const std::string n = std::to_string(i);
    // Each comparison adds 1 for a wrong or absent value. The default -1 equals no i, since i
    // starts at 0, so a missing key cannot pass as a match.
    missing += store->get_int("coins_" + n, -1) != i;
    missing += store->get_string("name_" + n) != "weapon " + n;
  }
  EXPECT_EQ(missing, 0) << "of " << confirmed + 1 << " confirmed writes";
}

// A purchase writes coins and the item count together: a kill at any moment leaves both or
// neither, so coins + items stays constant in the file.
TEST(Store, SigkillNeverSplitsATransaction) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  constexpr int32_t kWealth = 1000000;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    auto store = Store::open(file);
    store->set_int("total_coins", kWealth);
    store->set_int("medic_pack_count", 0);
    for (int32_t i = 1;; ++i) {
      {
        // The transaction ends with this block, before i goes into the pipe, so a number the
        // parent has read stands for a finished purchase.
        StoreTransaction purchase(*store);
        store->set_int("total_coins", kWealth - i);
        store->set_int("medic_pack_count", i);
      }
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  close(fds[1]);
  int32_t confirmed = -1;
  int32_t value;
  bool killed = false;
  // As in the test above, the pipe is drained after the kill so that confirmed ends at the last
  // purchase reported.
  while (read(fds[0], &value, sizeof value) == sizeof value) {
    confirmed = value;
    if (!killed && confirmed >= 300) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = Store::open(file);
  const int32_t items = store->get_int("medic_pack_count", -1);
  EXPECT_GE(items, confirmed);
  // After purchase 300 the file holds 999700 coins and 300 items, which add up to 1000000. Had
  // only the coins of purchase 301 been saved, the sum would be 999999. Two missing keys give -2
  // and fail as well.
  EXPECT_EQ(store->get_int("total_coins", -1) + items, kWealth);
}

TEST(Store, TransactionsNestAndReadTheirOwnSets) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    auto store = Store::open(file);
    // Declared after the store, so it is destroyed first and never outlives the store it refers
    // to.
    StoreTransaction outer(*store);
    store->set_int("a", 1);
    {
      StoreTransaction inner(*store);
      store->set_int("b", 2);
      EXPECT_TRUE(inner.commit());  // nested: the outer one commits
    }
    // The outer transaction is still open here, so the value must be readable before it has been
    // committed.
    EXPECT_EQ(store->get_int("b"), 2);
    EXPECT_TRUE(outer.commit());
    store->set_int("c", 3);  // after the group: its own transaction again
  }
  auto store = Store::open(file);
  // The values are 1, 2 and 3, and a key that did not reach the file lowers the sum below 6.
  EXPECT_EQ(store->get_int("a") + store->get_int("b") + store->get_int("c"), 6);
}

// --- Damaged files ---------------------------------------------------------------------------

struct CorruptCase {
  const char* name;
  // Leaves a damaged or foreign file at the path.
  std::function<void(const fs::path&)> make;
};
void PrintTo(const CorruptCase& c, std::ostream* os) {
  *os << c.name;
}

// Appends whole sentences until 8192 bytes are reached, giving a file of several kilobytes that
// does not begin with an SQLite header.
void make_garbage(const fs::path& file) {
  std::string bytes;
  while (bytes.size() < 8192) bytes += "this is not a database at all. ";
  write_file(file, bytes);
}

// The SQLite header takes 100 bytes, so a cut at 60 leaves part of it. The old content is read as
// an argument, before write_file empties the same path.
void make_truncated(const fs::path& file) {
  {
    auto s = Store::open(file);
    s->set_int("coins", 5);
  }
  write_file(file, read_file(file).substr(0, 60));
}

// Overwrites bytes 4096 to 12287 and keeps the first 4096, so the file still starts with a valid
// SQLite header and the damage lies further in. The 2000 rows make the file large enough for that.
void make_damaged_pages(const fs::path& file) {
  {
    auto s = Store::open(file);
    for (int i = 0; i < 2000; ++i) s->set_string("key_" + std::to_string(i), std::string(40, 'v'));
  }
  std::string bytes = read_file(file);
  // A fatal assertion returns from the function it stands in, which is why these helpers return
  // void. This one guards the loop below against writing past the end of the string.
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  write_file(file, bytes);
}

// Builds a healthy SQLite database with somebody else's table: nothing is damaged, yet it is not a
// store and has to be moved aside like the broken ones.
void make_foreign(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// --- Text that is not UTF-8 -----------------------------------------------------------------

struct Utf8Case {
  const char* name;
  std::string text;
  bool valid;
  // Each byte that is not part of valid UTF-8 becomes four plain characters, a backslash, an x and
  // two hex digits. Valid text stays as it is.
  std::string escaped;
};
void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

class StoreUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(StoreUtf8, StrayBytesAreEscapedAndTheExportDumps) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(is_utf8(c.text), c.valid);
  EXPECT_EQ(escape_non_utf8(c.text), c.escaped);
  auto store = Store::open_in_memory();
  store->set_string("name", c.text);
  // The text is used as a key too, because object keys must be valid UTF-8 for the dump just as
  // values must.
  store->set_int(c.text, 1);
  const nlohmann::json doc = store->export_json(NonUtf8::Escape);
  EXPECT_NO_THROW((void)doc.dump());
  EXPECT_EQ(doc.at("name"), c.escaped);
  EXPECT_EQ(doc.at(c.escaped), 1);
  // Kept as stored, the same text fails to dump unless it is valid.
  const nlohmann::json kept = store->export_json();
  if (c.valid) {
    EXPECT_EQ(kept, doc);
  } else {
    // By default nlohmann::json accepts invalid bytes in a string and throws only when the
    // document is dumped, so the export itself succeeds here.
    EXPECT_THROW((void)kept.dump(), nlohmann::json::type_error);
  }
}

// The lone_byte literal is split because "\xffb" would be read as one longer hex escape. In
// valid_after_stray only the first byte is escaped and the two-byte character after it survives,
// so checking has to resume right after a stray byte.
INSTANTIATE_TEST_SUITE_P(
    All, StoreUtf8,
    ::testing::Values(Utf8Case{"ascii", "plain", true, "plain"},
                      Utf8Case{"chinese", "\xe4\xb8\xad\xe6\x96\x87", true,
                               "\xe4\xb8\xad\xe6\x96\x87"},
                      Utf8Case{"four_bytes", "\xf0\x9f\x8e\xaf", true, "\xf0\x9f\x8e\xaf"},
                      Utf8Case{"lone_byte",
                               "a\xff"
                               "b",
                               false, "a\\xffb"},
                      Utf8Case{"cut_sequence", "x\xe4\xb8", false, "x\\xe4\\xb8"},
                      Utf8Case{"overlong_slash", "\xc0\xaf", false, "\\xc0\\xaf"},
                      Utf8Case{"surrogate", "\xed\xa0\x80", false, "\\xed\\xa0\\x80"},
                      Utf8Case{"past_unicode", "\xf4\x90\x80\x80", false, "\\xf4\\x90\\x80\\x80"},
                      Utf8Case{"valid_after_stray", "\x80\xc3\xa9", false, "\\x80\xc3\xa9"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// --- Values that do not fit their kind ----------------------------------------------------------

// A row written behind the store's back (a hand edit, a flipped byte): kind 0 int, 1 float,
// 2 text, then the value as SQL.
struct MiskindCase {
  const char* name;
  // Kind and value are SQL source, pasted unquoted into the UPDATE. That lets a case choose the
  // storage type itself: 12 is an integer, '12' text, x'0c' a blob.
  const char* kind;
  const char* value;
  // The part of the log line expected directly after the quoted key and a colon.
  const char* says;
};
void PrintTo(const MiskindCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreMiskind : public ::testing::TestWithParam<MiskindCase> {};

TEST_P(StoreMiskind, IsSkippedWithOneLineAndTheDefaultStands) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    auto store = Store::open(file);
    ASSERT_TRUE(store->set_int("total_coins", 40));
    // This row is the one to be damaged; total_coins stays untouched and shows at the end that one
    // bad row does not cost its neighbours.
    ASSERT_TRUE(store->set_int("levels_unlocked", 7));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql = std::string("UPDATE prefs SET kind = ") + GetParam().kind +
                          ", value = " + GetParam().value + " WHERE key = 'levels_unlocked'";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);

  LogCapture capture;
  auto store = Store::open(file);
  // Fatal, because the next check indexes the first line.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find(std::string("'levels_unlocked': ") + GetParam().says),
            std::string::npos)
      << capture.lines()[0];
  // The bad row counts as absent for has_key and for all three getters, so no type can read a
  // converted leftover of it.
  EXPECT_FALSE(store->has_key("levels_unlocked"));
  EXPECT_EQ(store->get_int("levels_unlocked", 1), 1);
  EXPECT_EQ(store->get_float("levels_unlocked", 0.5f), 0.5f);
  EXPECT_EQ(store->get_string("levels_unlocked", "none"), "none");
  EXPECT_EQ(store->get_int("total_coins"), 40);
}

// In past_int32 the value is 2 to the power of 32, whose low 32 bits are all zero: a plain
// narrowing would quietly load 0 instead of reporting the row.
INSTANTIATE_TEST_SUITE_P(
    All, StoreMiskind,
    ::testing::Values(MiskindCase{"text_in_int", "0", "'12'", "text in an int slot"},
                      MiskindCase{"blob_in_int", "0", "x'0c'", "a blob in an int slot"},
                      MiskindCase{"null_in_int", "0", "NULL", "NULL in an int slot"},
                      MiskindCase{"float_in_int", "0", "2.5", "a float in an int slot"},
                      MiskindCase{"past_int32", "0", "4294967296", "out of the int range"},
                      MiskindCase{"text_in_float", "1", "'0.5'", "text in a float slot"},
                      MiskindCase{"blob_in_float", "1", "x'00'", "a blob in a float slot"},
                      MiskindCase{"int_in_text", "2", "12", "an int in a text slot"},
                      MiskindCase{"blob_in_text", "2", "x'414243'", "a blob in a text slot"},
                      MiskindCase{"null_in_text", "2", "NULL", "NULL in a text slot"},
                      MiskindCase{"unknown_kind", "7", "12", "unknown kind"},
                      MiskindCase{"kind_as_text", "'int'", "12", "unknown kind"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

class StoreCorrupt : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(StoreCorrupt, IsMovedAsideWithOneLineAndPlayStartsFresh) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  GetParam().make(file);
  // The damaged bytes are kept before the open, so the moved file can be compared with them: the
  // store may rename the file but not alter it.
  const std::string original = read_file(file);

  LogCapture capture;
  {
    auto store = Store::open(file);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("moved it to " + file.string() + ".corrupt-"),
              std::string::npos)
        << capture.lines()[0];
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->size(), 0u);
    EXPECT_TRUE(store->set_int("coins", 10));
  }
  const auto aside = moved_aside(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_file(aside[0]), original);

  // Cleared so that the second open is judged alone. It must be silent, since the file now at this
  // path is the new one holding coins.
  capture.clear();
  auto again = Store::open(file);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(again->get_int("coins"), 10);
}

INSTANTIATE_TEST_SUITE_P(All, StoreCorrupt,
                         ::testing::Values(CorruptCase{"garbage", make_garbage},
                                           CorruptCase{"truncated", make_truncated},
                                           CorruptCase{"damaged_pages", make_damaged_pages},
                                           CorruptCase{"foreign_database", make_foreign}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// --- Files we may not write ------------------------------------------------------------------

struct ReadOnlyCase {
  const char* name;
  // The file flag sets mode 0444. The folder flag sets 0555, which leaves the file's own mode
  // alone but stops new files, such as the journal WAL mode needs, from being created beside it.
  bool file_read_only;
  bool folder_read_only;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(StoreReadOnly, KeepsSavedValuesPlaysOnAndLogsOneLine) {
  TempDir dir;
  const fs::path folder = dir / "data";
  const fs::path file = folder / "prefs.db";
  {
    auto s = Store::open(file);
    s->set_int("coins", 120);
    s->set_string("lang", "en");
  }
  // Root ignores file modes, so the check runs as an unprivileged user then.
  const bool as_root = geteuid() == 0;
  if (as_root) {
    // mkdtemp creates the folder with mode 0700, so another user could not even pass through it.
    // Giving that user the inner folder and the file leaves the mode bits set below as the only
    // obstacle.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  }
  if (GetParam().file_read_only) {
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  }
  if (GetParam().folder_read_only) {
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  }

  // Dropping root cannot be undone, so it happens in a child process. Expectations recorded there
  // would not reach this process; failures travel as text and the exit code says 0 for success, 1
  // for failed checks, 3 for the user change and 4 for the pipe.
  auto child = test::run_in_child([&](int fd) {
    // The group goes first: once the user id has changed, the process no longer has the right to
    // change its group.
    if (as_root && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
    std::string failures;
    auto check = [&](bool ok, const std::string& what) {
      if (!ok) failures += what + "\n";
    };
    LogCapture capture;
    auto s = Store::open(file);
    check(s->get_int("coins") == 120, "saved coins readable");
    check(s->get_string("lang") == "en", "saved lang readable");
    // A refused write returns false but still updates the cache, so the session continues with 500
    // while the file keeps 120.
    check(!s->set_int("coins", 500), "set_int reports not saved");
    check(s->get_int("coins") == 500, "cache holds the new value");
    check(!s->set_string("lang", "zh"), "set_string reports not saved");
    check(!s->delete_key("lang") && !s->has_key("lang"), "delete is cached, not saved");
    check(!s->import_json(nlohmann::json{{"x", 1}}).ok, "import reports not saved");
    // Counted after the open, two refused sets, a delete and an import, so the warning must not be
    // repeated for each of them.
    check(capture.lines().size() == 1, "exactly one log line");
    std::string report = failures;
    for (const auto& line : capture.lines()) report += "log: " + line + "\n";
    if (write(fd, report.data(), report.size()) < 0) return 4;
    return failures.empty() ? 0 : 1;
  });
  EXPECT_TRUE(child.exited_ok()) << "status " << child.status << "\n" << child.report;
  EXPECT_NE(child.report.find("read-only"), std::string::npos) << child.report;
  // Nothing was left beside the file that could keep it read-only later.
  EXPECT_FALSE(fs::exists(file.string() + "-shm"));

  // Makes both writable again so that the reopen below meets an ordinary file.
  chmod(folder.c_str(), 0755);
  chmod(file.c_str(), 0644);
  // Finds the values saved before the modes were changed: 500 and the deletion of lang existed
  // only in the child's cache.
  auto s = Store::open(file);
  EXPECT_EQ(s->get_int("coins"), 120);
  EXPECT_EQ(s->get_string("lang"), "en");
  EXPECT_TRUE(moved_aside(file).empty());
}

INSTANTIATE_TEST_SUITE_P(All, StoreReadOnly,
                         ::testing::Values(ReadOnlyCase{"file", true, false},
                                           ReadOnlyCase{"folder", false, true},
                                           ReadOnlyCase{"file_and_folder", true, true}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(Store, UnusableFolderKeepsProgressInMemory) {
  TempDir dir;
  // A path that runs through a regular file cannot be created even by root, so this case needs no
  // change of user.
  write_file(dir / "blocker", "a file where a folder should be");
  LogCapture capture;
  auto s = Store::open(dir / "blocker" / "corvane" / "prefs.db");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("kept in memory"), std::string::npos) << capture.lines()[0];
  EXPECT_FALSE(s->persistent());
  EXPECT_FALSE(s->set_int("coins", 3));
  EXPECT_EQ(s->get_int("coins"), 3);
  EXPECT_EQ(capture.lines().size(), 1u);
}

// Neither this store nor the one with the unusable folder is persistent, yet here writes return
// true: false means that saving was wanted and failed.
TEST(Store, InMemoryByChoiceReportsSetsAsDone) {
  LogCapture capture;
  auto s = Store::open_in_memory();
  EXPECT_TRUE(s->set_int("coins", 3));
  EXPECT_TRUE(s->set_string("lang", "en"));
  EXPECT_TRUE(s->delete_key("lang"));
  EXPECT_TRUE(s->import_json(nlohmann::json{{"x", 1.5}}).ok);
  EXPECT_EQ(s->get_float("x"), 1.5f);
  EXPECT_TRUE(s->delete_all());
  EXPECT_FALSE(s->persistent());
  EXPECT_TRUE(capture.lines().empty());
}

// --- Paths -----------------------------------------------------------------------------------

struct PathCase {
  const char* name;
  std::optional<fs::path> data_dir;
  const char* xdg;  // nullptr: unset
  const char* home;
  fs::path expected;
};
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class StorePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StorePath, FollowsDataDirThenXdgThenHome) {
  const PathCase& c = GetParam();
  // Copies the value into a string, since the pointer from getenv may become invalid once the
  // variable is changed. An unset variable stays distinct from one set to an empty value.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto old_xdg = keep("XDG_DATA_HOME");
  const auto old_home = keep("HOME");
  auto put = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
  put("XDG_DATA_HOME", c.xdg);
  put("HOME", c.home);
  // The changed environment covers only this call and is restored before the expectation, so other
  // tests in the process see the old values whatever the result.
  const fs::path got = Store::default_path(c.data_dir);
  put("XDG_DATA_HOME", old_xdg ? old_xdg->c_str() : nullptr);
  put("HOME", old_home ? old_home->c_str() : nullptr);
  EXPECT_EQ(got, c.expected);
}

// A data folder given explicitly holds prefs.db directly, while the other locations add a corvane
// folder. A relative XDG_DATA_HOME is passed over in favour of HOME.
INSTANTIATE_TEST_SUITE_P(All, StorePath,
                         ::testing::Values(PathCase{"data_dir", fs::path("/srv/run7"), "/x/data",
                                                    "/home/p", "/srv/run7/prefs.db"},
                                           PathCase{"xdg", std::nullopt, "/x/data", "/home/p",
                                                    "/x/data/corvane/prefs.db"},
                                           PathCase{"relative_xdg_ignored", std::nullopt,
                                                    "rel/data", "/home/p",
                                                    "/home/p/.local/share/corvane/prefs.db"},
                                           PathCase{"no_xdg", std::nullopt, nullptr, "/home/p",
                                                    "/home/p/.local/share/corvane/prefs.db"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// --- JSON ------------------------------------------------------------------------------------

TEST(Store, ExportsAndImportsJson) {
  TempDir dir;
  auto s = Store::open(dir / "a.db");
  s->set_int("coins", 300);
  // Widened to double, 0.1f is about 0.100000001, which differs from the 0.1 parsed below. The
  // export therefore has to choose the short decimal that still reads back as the same float.
  s->set_float("sensitivity", 0.1f);
  s->set_float("whole", 3.0f);
  s->set_string("lang", "zh");
  const nlohmann::json expected =
      nlohmann::json::parse(R"({"coins": 300, "sensitivity": 0.1, "whole": 3.0, "lang": "zh"})");
  EXPECT_EQ(s->export_json(), expected);

  // Through text, as the command line's prefs files go.
  const auto text = s->export_json().dump(2);
  auto t = Store::open(dir / "b.db");
  // Shows that an import merges by default: this key is not in the text and has to survive.
  t->set_int("kept", 1);
  ASSERT_TRUE(t->import_json(nlohmann::json::parse(text)).ok);
  EXPECT_EQ(t->get_float("sensitivity"), 0.1f);
  // Guards the type through the text form: if 3.0 came back as an int, get_float would return its
  // default.
  EXPECT_EQ(t->get_float("whole"), 3.0f);
  EXPECT_EQ(t->get_int("coins"), 300);
  EXPECT_EQ(t->get_int("kept"), 1);

  ASSERT_TRUE(t->import_json(nlohmann::json{{"only", "this"}}, /*replace=*/true).ok);
  // Closes the store first. The assignment alone would open the file a second time before the old
  // store was destroyed.
  t.reset();
  t = Store::open(dir / "b.db");
  EXPECT_EQ(t->export_json(), (nlohmann::json{{"only", "this"}}));
}

struct BadImport {
  const char* name;
  const char* json;
  const char* error_part;
};
void PrintTo(const BadImport& c, std::ostream* os) {
  *os << c.name;
}

class StoreBadImport : public ::testing::TestWithParam<BadImport> {};

// Import is all or nothing. In the null case coins is a valid 9 and comes before the bad key, yet
// the store must still hold 5 afterwards.
TEST_P(StoreBadImport, ChangesNothingAndNamesTheKey) {
  TempDir dir;
  auto s = Store::open(dir / "prefs.db");
  s->set_int("coins", 5);
  const auto result = s->import_json(nlohmann::json::parse(GetParam().json));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find(GetParam().error_part), std::string::npos) << result.error;
  EXPECT_EQ(s->export_json(), (nlohmann::json{{"coins", 5}}));
}

// The two int cases lie one step outside the int32 range, which runs from -2147483648 to
// 2147483647. 1e300 is a valid double but far above the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    All, StoreBadImport,
    ::testing::Values(BadImport{"not_object", "[1, 2]", "JSON object"},
                      BadImport{"bool", R"({"a": 1, "flag": true})", "key 'flag'"},
                      BadImport{"null", R"({"coins": 9, "n": null})", "key 'n'"},
                      BadImport{"nested", R"({"o": {"x": 1}})", "key 'o'"},
                      BadImport{"too_big", R"({"big": 2147483648})", "key 'big'"},
                      BadImport{"too_small", R"({"neg": -2147483649})", "key 'neg'"},
                      BadImport{"float_range", R"({"f": 1e300})", "key 'f'"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane
