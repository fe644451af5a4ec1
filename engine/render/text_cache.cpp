/*
 * Rasterises strings with SDL_ttf, uploads them as GL textures and hands the same texture out
 * again on later requests. A lookup goes by hash and then by full comparison, and a miss renders
 * the string on the spot. Fonts are opened once per pixel size and stay open until destruction.
 * The frame counter advanced by end_frame dates the entries, and stale ones go once the cache is
 * large. Lookups, eviction and destruction may call GL, so the context must be current for them.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/font_file_impl.h"
#include "engine/runtime/log.h"

namespace corvane {
namespace {
// Not a hard cap: above 512 entries only those idle for more than 300 frames go, so a busy screen
// may hold more.
constexpr size_t kKeepAtMost = 512;
constexpr int64_t kIdleFrames = 300;
}  // namespace

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) release(e);
  // Fonts close before TTF_Quit shuts down the library they belong to. A null entry is a size that
  // failed to open.
  for (auto& [s, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttf_started_) TTF_Quit();
}

bool TextCache::init() {
  if (!ttf_started_) {
    if (TTF_Init() != 0) {
      log_engine("render", std::string("SDL_ttf failed to start (") + TTF_GetError() +
                               "); text is drawn as boxes");
      return false;
    }
    ttf_started_ = true;
  }
  FontChoice choice = find_font();
  if (choice.file.empty()) {
    log_engine("render", "no font found; text is drawn as boxes");
    return false;
  }
  font_file_ = choice.file.string();
  if (choice.cjk)
    log_engine("render", "font: " + font_file_);
  else
    log_engine("render", "no CJK-capable font found; using " + font_file_ +
                             " (Chinese text may show as boxes)");
  return true;
}

TTF_Font* TextCache::font(int pixel_size) {
  if (auto it = fonts_.find(pixel_size); it != fonts_.end()) return it->second;
  std::string why;
  TTF_Font* f = open_font(font_file_, pixel_size, &why);
  if (!f) log_engine("render", "cannot open font " + font_file_ + ": " + why);
  // A failure is stored as null too, so a size that cannot be opened is logged once and not tried
  // again.
  fonts_[pixel_size] = f;
  return f;
}

void TextCache::release(Entry& e) {
  if (e.tex.texture) glDeleteTextures(1, &e.tex.texture);
  e.tex = {};
}

const TextCache::Texture* TextCache::get(std::string_view utf8, int pixel_size, int wrap_width,
                                         int column) {
  if (utf8.empty() || !has_font()) return nullptr;
  pixel_size = std::clamp(pixel_size, 4, 256);
  wrap_width = std::max(0, wrap_width);
  column = std::clamp(column, 0, 2);
  // The shifted fields overlap the hash bits, so different requests can share a key. That is why
  // the map is a multimap and the loop compares text, size, wrap and column.
  uint64_t key = std::hash<std::string_view>{}(utf8) ^ (uint64_t(pixel_size) << 48) ^
                 (uint64_t(wrap_width) << 32) ^ (uint64_t(column) << 60);
  auto [lo, hi] = entries_.equal_range(key);
  for (auto it = lo; it != hi; ++it)
    if (it->second.size == pixel_size && it->second.wrap == wrap_width &&
        it->second.column == column && it->second.text == utf8) {
      it->second.last_used = frame_;
      // A string that failed to render keeps its entry with texture 0, so it answers null without
      // another attempt.
      return it->second.tex.texture ? &it->second.tex : nullptr;
    }
  Entry e;
  e.text.assign(utf8);
  e.size = pixel_size;
  e.wrap = wrap_width;
  e.column = column;
  e.last_used = frame_;
  if (TTF_Font* f = font(pixel_size)) {
    SDL_Color white{255, 255, 255, 255};
    int w = 0, h = 0;
    TTF_SizeUTF8(f, e.text.c_str(), &w, &h);
    bool multi_line = e.text.find('\n') != std::string::npos;
    const bool wrapped = wrap_width > 0 && (w > wrap_width || multi_line);
    // Alignment is state on the font, which other strings of this size share, so it is set again
    // before each wrapped render.
    if (wrapped)
      TTF_SetFontWrappedAlign(f, column == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                 : column == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = wrapped ? TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), white,
                                                              static_cast<Uint32>(wrap_width))
                             : TTF_RenderUTF8_Blended(f, e.text.c_str(), white);
    if (s) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        glGenTextures(1, &e.tex.texture);
        glBindTexture(GL_TEXTURE_2D, e.tex.texture);
        // Surface rows may be padded; GL counts row length in pixels, hence pitch / 4. It is reset
        // afterwards because later uploads in this context would inherit it.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // There are no mipmaps, and GL's default minifying filter would need them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.tex.width = rgba->w;
        e.tex.height = rgba->h;
        SDL_FreeSurface(rgba);
      }
    }
  }
  auto it = entries_.emplace(key, std::move(e));
  // Map nodes stay put when the table rehashes, so the pointer holds until end_frame evicts the
  // entry.
  return it->second.tex.texture ? &it->second.tex : nullptr;
}

void TextCache::end_frame() {
  ++frame_;
  if (entries_.size() <= kKeepAtMost) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Last used in frame 100, an entry survives frame 400 and goes in frame 401.
    if (frame_ - it->second.last_used > kIdleFrames) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace corvane
