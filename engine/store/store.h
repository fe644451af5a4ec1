#pragma once
// Key-value store of int, float and string values, kept on SQLite with an in-memory cache.
// Main thread only. Reads come from the cache; every set is written through at once.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace corvane {

// Outcome of an operation that may fail with a message for the player or the log.
// Text that is not UTF-8 cannot be JSON. Keep exports it as stored (dumping it then throws);
// Escape writes each byte outside a valid UTF-8 sequence as "\xHH", so what was there still shows.
enum class NonUtf8 { Keep, Escape };

bool is_utf8(std::string_view text);
// Valid UTF-8 comes back unchanged.
std::string escape_non_utf8(std::string_view text);

struct StoreResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

class Store {
 public:
  // Opens or creates the file. Never fails: a corrupt or foreign file is moved aside to
  // "<file>.corrupt-<UTC time>" and a fresh one is started; a file or folder that cannot be used
  // at all leaves the store in memory only. Each case logs one line.
  static std::unique_ptr<Store> open(const std::filesystem::path& file);
  // A store that never touches disk (tests, tools); its sets always succeed.
  static std::unique_ptr<Store> open_in_memory();

  // <data_dir>/prefs.db when given, else $XDG_DATA_HOME/corvane/prefs.db, else
  // ~/.local/share/corvane/prefs.db.
  static std::filesystem::path default_path(const std::optional<std::filesystem::path>& data_dir);

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A missing key or one holding another type reads as the default.
  int32_t get_int(std::string_view key, int32_t default_value = 0) const;
  float get_float(std::string_view key, float default_value = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view default_value = {}) const;
  // The cached text itself, valid until the key is next changed; no copy.
  std::string_view peek_string(std::string_view key, std::string_view default_value = {}) const;
  bool has_key(std::string_view key) const;

  // The cache always takes the change. The result is false when it could not be saved: the
  // first failure in a row logs one line, the value still holds for this session.
  bool set_int(std::string_view key, int32_t value);
  bool set_float(std::string_view key, float value);
  bool set_string(std::string_view key, std::string_view value);
  bool delete_key(std::string_view key);
  bool delete_all();
  // Adds to an int and saves it, saturating at the int32 range instead of wrapping.
  bool add_int(std::string_view key, int32_t delta);

  // {"key": value, ...}: integers are ints, numbers with a fraction or exponent are floats.
  nlohmann::json export_json(NonUtf8 text = NonUtf8::Keep) const;
  // Merges (or with replace, first clears) every entry in one transaction. Bad input changes
  // nothing and names the offending key.
  StoreResult import_json(const nlohmann::json& data, bool replace = false);

  // The file asked for (empty for open_in_memory); persistent() tells whether it is in use.
  const std::filesystem::path& file() const { return file_; }
  bool persistent() const { return db_ != nullptr && !read_only_; }
  size_t size() const { return cache_.size(); }
  // Sets, deletes and transactions that could not be saved since the store opened.
  int64_t failed_writes() const { return failed_writes_; }

 private:
  friend class StoreTransaction;
  void begin_group();
  bool end_group();

  using Entry = std::variant<int32_t, float, std::string>;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  enum class OpenOutcome { Ok, Corrupt, Foreign, Unusable };
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  Store() = default;
  OpenOutcome try_open(std::string& why);
  OpenOutcome check_schema(std::string& why, int& rc_out);
  bool prepare_statements(std::string& why);
  OpenOutcome load_cache(std::string& why);
  void close();
  void move_aside(const std::string& why);

  const Entry* find(std::string_view key) const;
  bool set(std::string_view key, Entry value);
  bool write_entry(std::string_view key, const Entry& value);
  bool step_upsert(std::string_view key, const Entry& value);
  bool step(sqlite3_stmt* stmt);
  bool exec(const char* sql);
  // Around each statement: inside a group, the first one opens the transaction, and a failed
  // group skips the rest (they stay in the cache).
  bool enter_write();
  bool finish_write(bool ok, std::string_view what);
  bool note_write(bool ok, std::string_view what);

  std::filesystem::path file_;
  std::unique_ptr<sqlite3, DbCloser> db_;
  Statement upsert_;
  Statement remove_;
  Statement remove_all_;
  bool read_only_ = false;
  // open_in_memory: no file was ever wanted, so nothing fails to save.
  bool memory_by_design_ = false;
  bool failure_reported_ = false;
  int64_t failed_writes_ = 0;
  std::string last_error_;
  // Open transaction groups; the outermost one commits.
  int group_depth_ = 0;
  bool group_began_ = false;
  bool group_failed_ = false;
  Cache cache_;
};

// Groups the sets made while it lives into one transaction: after a crash the file holds all
// of them or none. Groups nest; the outermost commits, at commit() or at the end of its scope.
// The cache takes each set at once, as always, so reads inside the group see it.
class StoreTransaction {
 public:
  explicit StoreTransaction(Store& store);
  ~StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  // False when the group could not be saved (its values still hold for this session).
  bool commit();

 private:
  Store* store_;
  bool done_ = false;
  bool ok_ = true;
};

}  // namespace corvane
