#pragma once
// Finds a font at run time without fontconfig: $CORVANE_FONT, then known CJK-capable fonts,
// then any TrueType/OpenType file under the usual font folders.
#include <filesystem>
#include <string>

namespace corvane {

struct FontChoice {
  std::filesystem::path file;  // empty: none found
  bool cjk = false;            // one of the known CJK-capable fonts
};

FontChoice find_font();

}  // namespace corvane
