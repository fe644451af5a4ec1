#pragma once
// Clips made at build time (tools/gen_sounds) live outside content/, in the build tree, so
// nothing generated is ever committed. They are found in, first match wins:
//   1. $CORVANE_GENERATED_DIR/audio, when the variable is set and not empty;
//   2. <build dir>/generated/audio, fixed at build time.
// Names are paths below that folder without ".wav" ("sfx/gunshot_rifle", "voice/head_shot").
// A clip of the same name under content/audio wins over a generated one.
#include <filesystem>
#include <string>

namespace corvane {

class Content;

// The folder generated clips are read from ("" if none exists).
std::filesystem::path generated_audio_dir();
// Adds every generated clip to `content` as an audio_clip asset. Returns how many were added;
// files that fail to parse are logged by name and skipped. Safe to call more than once.
int register_generated_audio(Content& content);

}  // namespace corvane
