/*
 * Probes the disk for a usable font and opens a font path as an SDL_ttf font. The search returns
 * at the first stage that finds something and never opens the file, so a damaged font shows up as
 * a failure in open_font. There, one stdio stream is handed through SDL to SDL_ttf, and whoever
 * holds it on failure must close it.
 */
#include "engine/render/font_finder.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/render/font_file_impl.h"
#include "engine/runtime/file_reader.h"

namespace corvane {

FontChoice find_font() {
  std::error_code ec;
  if (const char* env = std::getenv("CORVANE_FONT"); env && *env)
    if (std::filesystem::is_regular_file(env, ec)) return {env, true};
  static const char* const cjk[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
      "/usr/share/fonts/truetype/arphic/uming.ttc",
  };
  for (const char* f : cjk)
    if (std::filesystem::is_regular_file(f, ec)) return {f, true};
  std::filesystem::path first, sans;
  std::string roots[] = {"/usr/share/fonts", "/usr/local/share/fonts", ""};
  if (const char* home = std::getenv("HOME"); home && *home)
    roots[2] = std::string(home) + "/.fonts";
  for (const auto& root : roots) {
    if (root.empty() || !std::filesystem::is_directory(root, ec)) continue;
    // With the error_code overloads, an unreadable folder ends the walk of this root instead of
    // throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      auto ext = it->path().extension();
      if (ext != ".ttf" && ext != ".ttc" && ext != ".otf") continue;
      // A plain sans face reads best; otherwise the first in name order.
      std::string name = it->path().filename().string();
      bool plain_sans =
          name.find("Sans") != std::string::npos && name.find("Bold") == std::string::npos &&
          name.find("Oblique") == std::string::npos && name.find("Mono") == std::string::npos;
      // Directory order is unspecified; keeping the smallest path makes the choice repeatable.
      if (plain_sans && (sans.empty() || it->path() < sans)) sans = it->path();
      if (first.empty() || it->path() < first) first = it->path();
    }
    // An earlier root wins even if a later one has a plain sans face.
    if (!first.empty()) break;
  }
  std::filesystem::path best = sans.empty() ? first : sans;
  return {best, false};
}

TTF_Font* open_font(const std::string& file, int pixel_size, std::string* why) {
  std::string reason;
  auto opened = ReadOnlyFile::open(file, file_size_cap(FileKind::Font), reason);
  std::FILE* stream = opened ? opened->release_stream() : nullptr;
  if (!stream) {
    if (why) *why = reason.empty() ? "cannot be opened" : reason;
    return nullptr;
  }
  // SDL_TRUE makes rw the owner of the stream. If rw is null, nobody took it, hence the fclose
  // below.
  SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (!rw) {
    std::fclose(stream);
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFontRW(rw, 1, pixel_size);  // closes rw, and so the file, on failure
  if (!font && why) *why = TTF_GetError();
  return font;
}

}  // namespace corvane
