// Store costs: cached reads (per frame) and write-through sets (per event).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/store.h"

namespace {

using corvane::Store;

// Gives each benchmark its own store in a fresh temporary directory, filled with 202 keys, and
// deletes it at the end.
class StoreFile {
 public:
  StoreFile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvane-store-bench-XXXXXX").string();
    // mkdtemp replaces the X characters inside the buffer it is given, so pattern must be writable
    // and is read only after the call.
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
    store_ = Store::open(std::filesystem::path(dir_) / "prefs.db");
    for (int i = 0; i < 200; ++i) store_->set_int("weapon_" + std::to_string(i) + "_damage", i);
    store_->set_float("sensitivity", 0.5f);
    store_->set_string("lang", "zh");
  }
  ~StoreFile() {
    // The store must close before its directory goes; left to the member destructors, it would
    // still be open during remove_all.
    store_.reset();
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Store& store() { return *store_; }

 private:
  std::string dir_;
  std::unique_ptr<Store> store_;
};

void BM_CachedReadInt(benchmark::State& state) {
  StoreFile f;
  // Built outside the loop so that making the string is not timed.
  const std::string key = "weapon_117_damage";
  for (auto _ : state) benchmark::DoNotOptimize(f.store().get_int(key, 0));
}
BENCHMARK(BM_CachedReadInt);

// Reads a key the constructor never wrote, so the fallback value 1 comes back.
void BM_CachedReadMissing(benchmark::State& state) {
  StoreFile f;
  for (auto _ : state) benchmark::DoNotOptimize(f.store().get_int("never_written", 1));
}
BENCHMARK(BM_CachedReadMissing);

void BM_CachedPeekString(benchmark::State& state) {
  StoreFile f;
  for (auto _ : state) benchmark::DoNotOptimize(f.store().peek_string("lang").size());
}
BENCHMARK(BM_CachedPeekString);

void BM_WriteInt(benchmark::State& state) {
  StoreFile f;
  int32_t coins = 0;
  // The value differs on every pass, so no write repeats the stored one.
  for (auto _ : state) benchmark::DoNotOptimize(f.store().set_int("total_coins", ++coins));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteInt);

void BM_WriteString(benchmark::State& state) {
  StoreFile f;
  // Two values in turn: SQLite skips rewriting a value that did not change.
  const std::string values[2] = {std::string(64, 'x'), std::string(64, 'y')};
  size_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.store().set_string("last_link", values[++n & 1]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteString);

// Each pass adds a key, so the store grows with the iteration count; building the key string is
// timed as well.
void BM_WriteNewKeys(benchmark::State& state) {
  StoreFile f;
  int i = 0;
  for (auto _ : state) {
    ++i;
    f.store().set_int("key_" + std::to_string(i), i);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteNewKeys);

}  // namespace
