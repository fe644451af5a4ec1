/*
 * Keeps typed key-value progress in a memory cache backed by one SQLite file. Opening checks the
 * file, prepares the write statements and loads the rows into the cache; reads are then answered
 * from the cache alone. A write changes the cache first and the file second, so play continues
 * with the new value when the disk fails. Groups gather writes into one transaction through a
 * depth counter and a sticky failure flag. A file that is damaged or not ours is renamed and a
 * fresh one started; if no file can be used, the store lives in memory.
 */
#include "engine/store/store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/runtime/log.h"
#include "engine/store/saturating.h"

namespace corvane {

namespace {

// Marks our files, so a database written by another program is never mistaken for progress.
constexpr int32_t kApplicationId = 0x43525650;
constexpr int32_t kSchemaVersion = 1;

// These numbers are stored in the kind column, so changing one would make existing saves read as
// another type.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

void note(std::string_view text) {
  log_engine("store", text);
}

bool is_corruption(int rc) {
  // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool is_access_problem(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  // Fixed-width fields make the stamps sort by time, and leaving out colons keeps them usable in
  // file names. The 16 characters and the terminator fit the buffer.
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

// SQLite URIs need '%', '?' and '#' escaped in the path.
std::string file_uri(const std::filesystem::path& file) {
  std::string uri = "file:";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : file.string()) {
    // Slashes stay bare so the path keeps its folders. "my save#1.db" becomes "my%20save%231.db";
    // an unescaped '#' would cut the name short.
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// The shortest decimal that reads back as the same float, so exports show 0.1, not 0.100000001.
// A key as a log line may show it: printable, short.
std::string shown_key(std::string_view key) {
  std::string out;
  for (const char c : key.substr(0, 40)) {
    const auto b = static_cast<unsigned char>(c);
    out += b < 0x20 || b >= 0x7f ? '?' : c;
  }
  return key.size() > 40 ? out + "..." : out;
}

// "text in an int slot"
std::string kind_name(int stored, const char* slot) {
  const char* what = stored == SQLITE_TEXT    ? "text"
                     : stored == SQLITE_BLOB  ? "a blob"
                     : stored == SQLITE_NULL  ? "NULL"
                     : stored == SQLITE_FLOAT ? "a float"
                                              : "an int";
  return std::string(what) + " in " + slot + " slot";
}

nlohmann::json float_json(float value) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  double shown = value;
  // Widening 0.1f directly gives 0.10000000149..., so the float is printed as "0.1" and that text
  // is parsed as a double.
  if (ec == std::errc()) std::from_chars(text, end, shown);
  return nlohmann::json(shown);
}

// A key as a message shows it: short, printable, one line.
std::string shown(std::string_view key) {
  constexpr size_t kMax = 48;
  std::string out;
  for (size_t i = 0; i < key.size() && i < kMax; ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  // Never end on half a UTF-8 sequence.
  if (key.size() > kMax) {
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    // After the continuation bytes the lead byte goes too. With 47 ASCII bytes and then a two-byte
    // letter, the cut at 48 leaves only its lead byte, which is dropped here. A complete last
    // character is dropped the same way.
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    out += "...";
  }
  return out;
}

}  // namespace

void Store::DbCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void Store::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

// The first usable source wins: the given folder, XDG_DATA_HOME, HOME, the password database, and
// last a path relative to the working directory.
std::filesystem::path Store::default_path(const std::optional<std::filesystem::path>& data_dir) {
  if (data_dir && !data_dir->empty()) return *data_dir / "prefs.db";
  // Relative values are to be ignored, as the XDG rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "corvane" / "prefs.db";
  }
  std::filesystem::path home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives return value 0 with found null, so both are tested. pw_dir
    // points into buffer, hence the copy into home before the block ends.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) return std::filesystem::path("corvane") / "prefs.db";
  return home / ".local" / "share" / "corvane" / "prefs.db";
}

std::unique_ptr<Store> Store::open_in_memory() {
  std::unique_ptr<Store> store(new Store());
  // With no database this flag makes writes report success; a store that merely lost its file
  // reports false instead.
  store->memory_by_design_ = true;
  return store;
}

// The result is not null even on failure: the caller gets a working store that may have no file
// behind it. Problems go to the log rather than to the caller.
std::unique_ptr<Store> Store::open(const std::filesystem::path& file) {
  std::unique_ptr<Store> store(new Store());
  store->file_ = file;
  const std::string shown = file.string();

  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    note("cannot create the folder of " + shown + " (" + ec.message() +
         "); progress is kept in memory for this session only");
    return store;
  }

  std::string why;
  OpenOutcome outcome = store->try_open(why);
  // Only these two outcomes rename the file. A busy or inaccessible database is Unusable and stays
  // where it is, since its content may be fine.
  if (outcome == OpenOutcome::Corrupt || outcome == OpenOutcome::Foreign) {
    store->move_aside(why);
    // The file being gone is the sign that move_aside worked; only then may a fresh database be
    // created under the same name.
    if (!std::filesystem::exists(file, ec)) {
      outcome = store->try_open(why);
    } else {
      return store;  // Could not move it; the line is logged and the file stays as it was.
    }
  }
  if (outcome != OpenOutcome::Ok) {
    store->close();
    store->cache_.clear();
    note("cannot open " + shown + " (" + why +
         "); progress is kept in memory for this session only");
    return store;
  }
  if (store->read_only_) {
    // The line below already tells the player, so this flag keeps the first refused write from
    // logging the same problem again.
    store->failure_reported_ = true;
    note(shown + " is read-only; changes made in this session will not be saved");
  }
  return store;
}

Store::~Store() {
  close();
}

void Store::close() {
  // Statements go before the connection: sqlite3_close_v2 would keep the connection alive until
  // its last statement is finalized, and move_aside needs the file released.
  upsert_.reset();
  remove_.reset();
  remove_all_.reset();
  db_.reset();
}

// Starts from a clean state because open may call it a second time after moving a bad file. On any
// outcome but Ok the connection is closed again.
Store::OpenOutcome Store::try_open(std::string& why) {
  close();
  cache_.clear();
  read_only_ = false;

  // A file we may not write is read as it stands, so no journal files are left beside it; a
  // journal left by a crash still needs the normal path to be read.
  std::error_code ec;
  const bool locked = std::filesystem::is_regular_file(file_, ec) &&
                      access(file_.c_str(), W_OK) != 0 &&
                      !std::filesystem::exists(file_.string() + "-wal", ec);
  sqlite3* raw = nullptr;
  // immutable=1 tells SQLite that the file cannot change, so it takes no locks and ignores a WAL.
  // That is why locked requires that no -wal file exists.
  int rc = locked ? sqlite3_open_v2((file_uri(file_) + "?immutable=1").c_str(), &raw,
                                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                  : sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr);
  // SQLite usually hands back a handle even when opening fails, and it must still be closed, so
  // ownership is taken before rc is looked at.
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before close() releases it. Without a
    // handle only the code can be described.
    why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    close();
  } else {
    sqlite3_extended_result_codes(db_.get(), 1);
    // Another connection holding a lock is waited for up to 250 ms before a call gives up as busy.
    sqlite3_busy_timeout(db_.get(), 250);
  }

  int last = rc;
  OpenOutcome outcome = db_ ? check_schema(why, last) : OpenOutcome::Unusable;
  // Only an access error is retried read-only; a busy, damaged or foreign file keeps its first
  // outcome.
  if (!locked && outcome == OpenOutcome::Unusable && is_access_problem(last) &&
      std::filesystem::is_regular_file(file_, ec)) {
    // A read-only WAL file in a folder we cannot write: read the file as it stands.
    close();
    raw = nullptr;
    rc = sqlite3_open_v2((file_uri(file_) + "?immutable=1").c_str(), &raw,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
      close();
      return OpenOutcome::Unusable;
    }
    outcome = check_schema(why, last);
  }
  if (outcome != OpenOutcome::Ok) {
    close();
    return outcome;
  }

  // SQLite may open a write-protected file read-only although read-write was asked for, so the
  // connection is asked rather than the flags.
  read_only_ = sqlite3_db_readonly(db_.get(), "main") == 1;
  if (!read_only_) {
    // WAL keeps every committed set across a crash; NORMAL skips the per-write fsync, which
    // would stall frames, at the cost of the last sets on power loss (never corruption).
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
  }
  // A read-only file gets the statements as well; its writes then fail in SQLite and take the
  // usual failure path.
  if (!prepare_statements(why)) {
    close();
    return OpenOutcome::Unusable;
  }
  outcome = load_cache(why);
  if (outcome != OpenOutcome::Ok) close();
  return outcome;
}

// Sorts a database into Ok, Corrupt, Foreign or Unusable, and sets up an empty one. rc_out is
// written only when an SQLite call fails, and lets try_open recognise an access problem.
Store::OpenOutcome Store::check_schema(std::string& why, int& rc_out) {
  sqlite3* db = db_.get();
  auto fail = [&](int rc) {
    rc_out = rc;
    why = sqlite3_errmsg(db);
    return is_corruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
  };
  auto query_int = [&](const char* sql, int64_t& out) -> int {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    // The queries passed in here yield one row on a sound database, so finishing without a row is
    // treated as damage.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(raw, 0);
    return SQLITE_OK;
  };

  int64_t app_id = 0;
  // Being the first real read, this is where a file that is not a database at all shows itself.
  if (int rc = query_int("PRAGMA application_id", app_id); rc != SQLITE_OK) return fail(rc);

  {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) return fail(rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    // quick_check gives the single row "ok", or rows describing problems; the first row is enough
    // to decide.
    if (!verdict || std::string_view(verdict) != "ok") {
      why = std::string("damaged: ") + (verdict ? verdict : "no verdict");
      return OpenOutcome::Corrupt;
    }
  }

  int64_t objects = 0;
  if (int rc = query_int("SELECT count(*) FROM sqlite_master", objects); rc != SQLITE_OK) {
    return fail(rc);
  }
  // Both conditions are needed: another program's database often has application id 0 too, but it
  // has tables, so it falls through to Foreign.
  if (app_id == 0 && objects == 0) {
    // A new (or empty) file: make it ours.
    const std::string init =
        "PRAGMA journal_mode=WAL;"
        "BEGIN;"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) +
        ";"
        "PRAGMA user_version=" +
        std::to_string(kSchemaVersion) +
        ";"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
        "kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "COMMIT;";
    char* error = nullptr;
    // The ids and the table are created in one transaction, so a crash leaves the file empty or
    // complete. The journal mode stands before BEGIN because SQLite cannot switch to WAL inside a
    // transaction.
    int rc = sqlite3_exec(db, init.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
      rc_out = rc;
      why = error ? error : sqlite3_errstr(rc);
      sqlite3_free(error);
      // sqlite3_exec stops at the first error, which can leave BEGIN open; autocommit being off
      // shows that.
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return is_corruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }
    return OpenOutcome::Ok;
  }
  if (app_id != kApplicationId) {
    why = "not a corvane save file";
    return OpenOutcome::Foreign;
  }
  sqlite3_stmt* raw = nullptr;
  // LIMIT 0 with a prepare checks the table and its three columns by name without reading a row.
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &raw, nullptr);
  Statement probe(raw);
  if (rc != SQLITE_OK) {
    rc_out = rc;
    why = std::string("missing its table: ") + sqlite3_errmsg(db);
    // An access problem stays Unusable, so the file is not renamed and try_open can still retry it
    // read-only.
    return is_access_problem(rc) ? OpenOutcome::Unusable : OpenOutcome::Corrupt;
  }
  return OpenOutcome::Ok;
}

bool Store::prepare_statements(std::string& why) {
  auto prepare = [&](const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    // The persistent flag tells SQLite that these statements are kept and reused for as long as
    // the store is open.
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
      why = sqlite3_errmsg(db_.get());
      return false;
    }
    out.reset(raw);
    return true;
  };
  // The upsert replaces the kind together with the value, so a key can change type without a
  // delete first.
  return prepare(
             "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
             upsert_) &&
         prepare("DELETE FROM prefs WHERE key = ?1", remove_) &&
         prepare("DELETE FROM prefs", remove_all_);
}

Store::OpenOutcome Store::load_cache(std::string& why) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_.get(), "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_.get());
    return is_corruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
  }
  Statement stmt(raw);
  // A value that does not fit its kind is skipped, so the game's default stands for it; a bare
  // 0 would read as real progress (every level locked).
  size_t skipped = 0;
  std::string first_skipped;
  const auto skip = [&](const std::string& key, const std::string& reason) {
    if (skipped++ == 0) first_skipped = "'" + shown_key(key) + "': " + reason;
  };
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    // The length comes from SQLite instead of the terminator, so a key with an embedded NUL byte
    // survives.
    std::string key(key_text ? key_text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    const int stored = sqlite3_column_type(raw, 2);
    // SQLite columns accept other types than the declared one; a kind that is no integer becomes
    // -1 and ends in the default case.
    const int kind =
        sqlite3_column_type(raw, 1) == SQLITE_INTEGER ? sqlite3_column_int(raw, 1) : -1;
    switch (kind) {
      case kInt: {
        if (stored != SQLITE_INTEGER) {
          skip(key, kind_name(stored, "an int"));
          break;
        }
        // Read as 64 bits before the range check: 4294967296 taken as 32 bits would quietly become
        // 0.
        const int64_t v = sqlite3_column_int64(raw, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
          skip(key, "out of the int range");
        } else {
          cache_.insert_or_assign(std::move(key), Entry(static_cast<int32_t>(v)));
        }
        break;
      }
      case kFloat: {
        // SQLite keeps NaN as NULL; a whole number is still a number.
        if (stored != SQLITE_FLOAT && stored != SQLITE_NULL && stored != SQLITE_INTEGER) {
          skip(key, kind_name(stored, "a float"));
          break;
        }
        const float v = stored == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                              : static_cast<float>(sqlite3_column_double(raw, 2));
        cache_.insert_or_assign(std::move(key), Entry(v));
        break;
      }
      case kString: {
        if (stored != SQLITE_TEXT) {
          skip(key, kind_name(stored, "a text"));
          break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
        cache_.insert_or_assign(
            std::move(key), Entry(std::string(text ? text : "",
                                              static_cast<size_t>(sqlite3_column_bytes(raw, 2)))));
        break;
      }
      default:
        skip(key, "unknown kind");
    }
  }
  // The loop also ends on a read error. The rows loaded so far are dropped, so a partial save does
  // not pass for the whole.
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db_.get());
    cache_.clear();
    return is_corruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
  }
  if (skipped > 0) {
    note(file_.string() + ": skipped " + std::to_string(skipped) +
         (skipped == 1 ? " entry" : " entries") + " that do not fit their kind (" + first_skipped +
         (skipped > 1 ? ", ..." : "") + "); the defaults stand for them");
  }
  return OpenOutcome::Ok;
}

void Store::move_aside(const std::string& why) {
  // SQLite must let go of the file before it is renamed, and nothing read from it may stay in the
  // cache.
  close();
  cache_.clear();
  namespace fs = std::filesystem;
  const std::string stamp = utc_stamp();
  fs::path target = file_.string() + ".corrupt-" + stamp;
  std::error_code ec;
  // Two moves within one second share a stamp; the second gets the suffix "-1".
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) {
    target = file_.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
  }
  fs::rename(file_, target, ec);
  if (ec) {
    note(file_.string() + " is not a usable save file (" + why +
         ") and could not be moved aside (" + ec.message() +
         "); it is left untouched and progress is kept in memory for this session");
    return;
  }
  // The journal belongs with the moved file; the shared-memory index is rebuilt on demand.
  std::error_code ignored;
  const fs::path wal = file_.string() + "-wal";
  // SQLite finds a WAL by the database name plus "-wal", so it takes the new name to remain
  // readable with the moved file.
  if (fs::exists(wal, ignored)) fs::rename(wal, target.string() + "-wal", ignored);
  fs::remove(file_.string() + "-shm", ignored);
  // A rollback journal left under the old name could be taken for the fresh database's own and
  // played back into it.
  fs::remove(file_.string() + "-journal", ignored);
  note(file_.string() + " is not a usable save file (" + why + "); moved it to " + target.string() +
       " and started fresh");
}

bool Store::exec(const char* sql) {
  return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

const Store::Entry* Store::find(std::string_view key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

int32_t Store::get_int(std::string_view key, int32_t default_value) const {
  const Entry* e = find(key);
  // No conversion between kinds: a key stored as a float gives the default here, exactly as a
  // missing key does.
  const auto* v = e ? std::get_if<int32_t>(e) : nullptr;
  return v ? *v : default_value;
}

float Store::get_float(std::string_view key, float default_value) const {
  const Entry* e = find(key);
  const auto* v = e ? std::get_if<float>(e) : nullptr;
  return v ? *v : default_value;
}

// The view points into the cache or at the caller's default. Setting or deleting the key can leave
// it dangling; get_string returns a copy instead.
std::string_view Store::peek_string(std::string_view key, std::string_view default_value) const {
  const Entry* e = find(key);
  const auto* v = e ? std::get_if<std::string>(e) : nullptr;
  return v ? std::string_view(*v) : default_value;
}

std::string Store::get_string(std::string_view key, std::string_view default_value) const {
  return std::string(peek_string(key, default_value));
}

bool Store::has_key(std::string_view key) const {
  return find(key) != nullptr;
}

bool Store::set_int(std::string_view key, int32_t value) {
  return set(key, Entry(value));
}
bool Store::set_float(std::string_view key, float value) {
  return set(key, Entry(value));
}
bool Store::set_string(std::string_view key, std::string_view value) {
  return set(key, Entry(std::string(value)));
}

// The cache is updated before the file, so a false result means the value was not saved, while
// reads already return it.
bool Store::set(std::string_view key, Entry value) {
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    it = cache_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  return write_entry(it->first, it->second);
}

bool Store::write_entry(std::string_view key, const Entry& value) {
  // Without a file, success depends on intent: an in-memory store reports true, a store that
  // failed to open reports false.
  if (!db_) return memory_by_design_;
  if (!enter_write()) return false;
  return finish_write(step_upsert(key, value), key);
}

// Must come before a write statement. Outside a group it does nothing and SQLite commits the
// statement on its own; inside one, the first write opens the transaction, so a group that writes
// nothing takes no lock.
bool Store::enter_write() {
  if (group_depth_ == 0) return true;
  // After one failure the rest of the group is refused, since end_group is going to roll it back
  // as a whole.
  if (group_failed_) return false;
  if (!group_began_) {
    // IMMEDIATE takes the write lock now, so a busy database shows here and not halfway through
    // the group.
    group_began_ = exec("BEGIN IMMEDIATE");
    if (!group_began_) {
      group_failed_ = true;
      last_error_ = sqlite3_errmsg(db_.get());
      return false;
    }
  }
  return true;
}

bool Store::finish_write(bool ok, std::string_view what) {
  if (group_depth_ == 0) return note_write(ok, what);
  if (!ok) {
    group_failed_ = true;
    // The message is kept now because later SQLite calls replace it; the failure is logged once,
    // when the outermost group ends.
    last_error_ = sqlite3_errmsg(db_.get());
  }
  return ok;
}

void Store::begin_group() {
  ++group_depth_;
}

bool Store::end_group() {
  if (group_depth_ <= 0) return true;
  // Only the outermost end commits. With depth 2 the inner end leaves 1 and reports just that
  // nothing has failed so far, not that anything is on disk.
  if (--group_depth_ > 0) return !group_failed_;
  bool ok = !group_failed_;
  const bool began = group_began_;
  // The flags are cleared before any return below, so the next group starts fresh whatever became
  // of this one.
  group_began_ = false;
  group_failed_ = false;
  if (!db_) return memory_by_design_;
  // No transaction was opened: either nothing was written, which is fine, or BEGIN failed and has
  // to be reported.
  if (!began) return ok ? true : note_write(false, "a group of changes");
  // COMMIT is skipped after a failure; note_write finds the transaction still open and rolls it
  // back. The cache keeps the new values either way.
  if (ok) ok = exec("COMMIT");
  if (!ok && last_error_.empty()) last_error_ = sqlite3_errmsg(db_.get());
  return note_write(ok, "a group of changes");
}

StoreTransaction::StoreTransaction(Store& store) : store_(&store) {
  store_->begin_group();
}

StoreTransaction::~StoreTransaction() {
  // Leaving the scope commits, early returns included; there is no way to abandon a group through
  // this class.
  commit();
}

bool StoreTransaction::commit() {
  if (!done_) {
    // Marked done first, so the destructor after an explicit commit does not lower the group depth
    // a second time.
    done_ = true;
    ok_ = store_->end_group();
  }
  return ok_;
}

bool Store::add_int(std::string_view key, int32_t delta) {
  // A missing key counts from 0, and the sum stops at the range's end: 2147483647 plus 1 stays
  // 2147483647.
  return set_int(key, saturating_add(get_int(key, 0), delta));
}

bool Store::step_upsert(std::string_view key, const Entry& value) {
  sqlite3_stmt* stmt = upsert_.get();
  // SQLITE_STATIC means SQLite does not copy the bytes, so key and value must stay alive until the
  // step below is over.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(stmt, 2, kInt);
    sqlite3_bind_int(stmt, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(stmt, 2, kFloat);
    sqlite3_bind_double(stmt, 3, *f);
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_int(stmt, 2, kString);
    sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_reset(stmt);
  // Drops the pointers to the caller's memory before returning, so the kept statement does not
  // hold on to stale ones.
  sqlite3_clear_bindings(stmt);
  return ok;
}

// Closes one write or one whole group. Failures are logged once until a write succeeds again, so a
// full disk does not fill the log.
bool Store::note_write(bool ok, std::string_view what) {
  if (ok) {
    failure_reported_ = false;
    last_error_.clear();
    return true;
  }
  ++failed_writes_;
  // A failed statement may leave its transaction open when the disk is full.
  std::string reason = !last_error_.empty() ? last_error_
                       : db_                ? sqlite3_errmsg(db_.get())
                                            : "no file";
  last_error_ = reason;
  // The reason is copied before this, because a ROLLBACK replaces SQLite's message. Autocommit
  // being on means there is no transaction to undo.
  if (db_ && !sqlite3_get_autocommit(db_.get())) exec("ROLLBACK");
  if (!failure_reported_) {
    failure_reported_ = true;
    note("could not save '" + std::string(what) + "' to " + file_.string() + " (" + reason +
         "); play goes on with the value in memory");
  }
  return false;
}

bool Store::step(sqlite3_stmt* stmt) {
  const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return ok;
}

bool Store::delete_key(std::string_view key) {
  auto it = cache_.find(key);
  // A key that is not in the cache counts as deleted already, so no write is made.
  if (it == cache_.end()) return true;
  cache_.erase(it);
  if (!db_) return memory_by_design_;
  if (!enter_write()) return false;
  sqlite3_stmt* stmt = remove_.get();
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return finish_write(step(stmt), key);
}

bool Store::delete_all() {
  cache_.clear();
  if (!db_) return memory_by_design_;
  if (!enter_write()) return false;
  return finish_write(step(remove_all_.get()), "all keys");
}

namespace {
// Length of the valid UTF-8 sequence at the start of text, 0 when there is none (overlong
// forms, surrogates and code points past U+10FFFF are not valid).
size_t utf8_sequence(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unchecked, so text must not be empty; both callers loop only while bytes
  // remain.
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    // The second byte's range carries the special cases. E0 A0 80 is U+0800, the first code point
    // that needs three bytes; ED 9F BF is U+D7FF, the last before the surrogates.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    // F0 90 80 80 is U+10000, the first code point that needs four bytes, and F4 8F BF BF is
    // U+10FFFF, the last one there is.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < n) return 0;
  if (byte(1) < lo || byte(1) > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return n;
}
}  // namespace

bool is_utf8(std::string_view text) {
  while (!text.empty()) {
    const size_t n = utf8_sequence(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string escape_non_utf8(std::string_view text) {
  if (is_utf8(text)) return std::string(text);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 2);
  while (!text.empty()) {
    const size_t n = utf8_sequence(text);
    if (n > 0) {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
      continue;
    }
    const auto b = static_cast<unsigned char>(text[0]);
    // A bad byte is written as four characters, 0xFF as \xff, and scanning resumes at the next
    // byte, so valid text after it is kept.
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
    text.remove_prefix(1);
  }
  return out;
}

nlohmann::json Store::export_json(NonUtf8 text) const {
  const auto as_json = [text](const std::string& s) {
    // JSON text must be UTF-8, and nlohmann's dump throws on other bytes by default; Escape keeps
    // such keys and values printable.
    return text == NonUtf8::Escape ? escape_non_utf8(s) : s;
  };
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : cache_) {
    nlohmann::json& slot = out[as_json(key)];
    if (const auto* i = std::get_if<int32_t>(&value)) {
      slot = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      slot = float_json(*f);
    } else {
      slot = as_json(std::get<std::string>(value));
    }
  }
  return out;
}

// Works in two passes: the whole input is checked and converted first, so a bad entry returns an
// error with cache and file untouched. A JSON 1 becomes an int and 1.0 a float.
StoreResult Store::import_json(const nlohmann::json& data, bool replace) {
  if (!data.is_object()) return {false, "preferences must be a JSON object of key: value"};
  std::vector<std::pair<std::string, Entry>> entries;
  entries.reserve(data.size());
  for (const auto& [key, value] : data.items()) {
    if (value.is_number_integer()) {
      bool fits;
      int64_t v = 0;
      if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        // Compared as unsigned: 18446744073709551615 read as int64 would be -1 and pass the range
        // check.
        fits = u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        v = static_cast<int64_t>(fits ? u : 0);
      } else {
        v = value.get<int64_t>();
        fits = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
      }
      if (!fits) return {false, "key '" + shown(key) + "': integer out of the 32-bit range"};
      entries.emplace_back(key, Entry(static_cast<int32_t>(v)));
    } else if (value.is_number_float()) {
      const double d = value.get<double>();
      // Checked before the cast, because converting a double beyond float's range is undefined.
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return {false, "key '" + shown(key) + "': number out of the float range"};
      }
      entries.emplace_back(key, Entry(static_cast<float>(d)));
    } else if (value.is_string()) {
      entries.emplace_back(key, Entry(value.get<std::string>()));
    } else {
      return {false, "key '" + shown(key) +
                         "': value must be an integer, a number or a string, not " +
                         std::string(value.type_name())};
    }
  }

  if (replace) cache_.clear();
  // The cache takes the entries before the file does, so they hold for this session even when
  // saving fails.
  for (auto& [key, value] : entries) cache_.insert_or_assign(key, value);
  if (!db_) {
    if (memory_by_design_) return {};
    return {false, "imported for this session only: the store has no file"};
  }

  StoreTransaction group(*this);
  // Deleting and inserting share one transaction, so a failure leaves the old rows in the file.
  // Single results may be ignored here because the group remembers a failure until commit.
  if (replace && enter_write()) finish_write(step(remove_all_.get()), "all keys");
  for (const auto& [key, value] : entries)
    if (enter_write()) finish_write(step_upsert(key, value), key);
  if (!group.commit()) return {false, "imported for this session only: " + last_error_};
  return {};
}

}  // namespace corvane
