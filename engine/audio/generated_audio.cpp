/*
 * Finds the folder of built sounds and adds its .wav files to a Content as clips.
 * register_generated_audio walks the tree below generated_audio_dir, and a file that content/audio
 * already has under the same name, or that does not load, is passed over. Errors while walking go
 * into an error code, so a folder that cannot be read ends the walk rather than throwing.
 */
#include "engine/audio/generated_audio.h"

#include <cstdlib>
#include <system_error>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/log.h"
#include "engine/scenes/content.h"

namespace corvane {

std::filesystem::path generated_audio_dir() {
  std::error_code ec;
  // A set variable whose audio folder does not exist falls through to the build folder.
  if (const char* env = std::getenv("CORVANE_GENERATED_DIR"); env && *env) {
    std::filesystem::path p = std::filesystem::path(env) / "audio";
    if (std::filesystem::is_directory(p, ec)) return p;
  }
#ifdef CORVANE_BUILD_GENERATED_DIR
  std::filesystem::path built = std::filesystem::path(CORVANE_BUILD_GENERATED_DIR) / "audio";
  if (std::filesystem::is_directory(built, ec)) return built;
#endif
  return {};
}

int register_generated_audio(Content& content) {
  std::filesystem::path dir = generated_audio_dir();
  if (dir.empty()) {
    log_engine("audio", "no generated sounds found (build the tree, or set CORVANE_GENERATED_DIR)");
    return 0;
  }
  int added = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".wav") continue;
    // With dir /out/audio, the file /out/audio/sfx/hit.wav gets the name sfx/hit, with forward
    // slashes on Windows too.
    std::filesystem::path rel = it->path().lexically_relative(dir);
    rel.replace_extension();
    std::string name = rel.generic_string();
    std::filesystem::path own = content.root() / "audio" / (name + ".wav");
    if (std::filesystem::is_regular_file(own, ec)) continue;
    std::string error;
    auto clip = AudioClip::load(it->path(), it->path().string(), error);
    if (!clip) {
      log_engine("audio", error);
      continue;
    }
    clip->set_asset_name(name);
    content.add_asset(AudioClip::kAssetKind, name, std::move(clip));
    ++added;
  }
  return added;
}

}  // namespace corvane
