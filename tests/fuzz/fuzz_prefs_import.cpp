// Fuzz target: a prefs file (`--prefs-in`) in either form, imported into a store and exported
// again; an import that succeeds must read back as what was imported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/headless/prefs_json.h"
#include "engine/scenes/json_reader.h"
#include "engine/store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  JsonFile parsed = parse_json_text(text, "prefs.json", JsonKind::Prefs);
  if (!parsed.ok()) return 0;
  std::string error;
  auto simple = app::normalize_prefs(*parsed.json, error);
  if (!simple) return 0;
  auto store = Store::open_in_memory();
  if (!store->import_json(*simple).ok) return 0;
  const nlohmann::json out = store->export_json();
  auto again = Store::open_in_memory();
  if (!again->import_json(out).ok) std::abort();  // what we export we must read back
  if (again->export_json() != out) std::abort();
  return 0;
}
