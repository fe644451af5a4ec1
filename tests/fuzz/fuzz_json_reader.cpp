// Fuzz target: the JSON reader itself for every kind of file (the first byte picks the kind):
// size and nesting caps, out-of-range numbers, error positions and excerpts. Language files are
// read through this path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/scenes/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  if (size == 0) return 0;
  constexpr JsonKind kinds[] = {JsonKind::Scene,  JsonKind::BuildOrder, JsonKind::ContentAsset,
                                JsonKind::Script, JsonKind::Prefs,      JsonKind::Language};
  const JsonKind kind = kinds[data[0] % 6];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  JsonFile parsed = parse_json_text(text, "language/fuzz.json", kind);
  if (!parsed.ok()) {
    const std::string line = parsed.error.text();
    // One line, and short, whatever the input.
    if (line.find('\n') != std::string::npos || line.size() > 600) std::abort();
    return 0;
  }
  (void)json_excerpt(*parsed.json);
  return 0;
}
