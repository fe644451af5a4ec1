// Fuzz target: a scripted input file (`--input`), read and played for a few frames into an
// input system, as a headless run would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/headless/input_script.h"
#include "app/headless/script_player.h"
#include "engine/input/input_system.h"
#include "engine/scenes/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  JsonFile parsed = parse_json_text(text, "script.json", JsonKind::Script);
  if (!parsed.ok()) return 0;
  std::string error;
  auto script = app::parse_input_script(*parsed.json, error);
  if (!script) return 0;
  World world;
  InputSystem& input = world.system<InputSystem>();
  app::ScriptPlayer player(std::move(*script));
  for (int64_t frame = 1; frame <= 8; ++frame) {
    player.feed(world, input, frame, static_cast<double>(frame - 1) * 0.5);
    world.step(0.5f);
  }
  return 0;
}
