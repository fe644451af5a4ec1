/*
 * Measures text by laying it out with SDL_ttf, with no GL involved. open picks the font file and
 * must succeed before measure gives anything but a zero extent; fonts are then opened per pixel
 * size on demand and kept until destruction.
 */
#include "engine/render/text_measure.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/font_file_impl.h"
#include "engine/render/font_finder.h"

namespace corvane {

TextMeasure::~TextMeasure() {
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (started_) TTF_Quit();
}

bool TextMeasure::open() {
  if (!started_) {
    if (TTF_Init() != 0) return false;
    started_ = true;
  }
  FontChoice choice = find_font();
  font_file_ = choice.file.string();
  cjk_ = choice.cjk;
  return !font_file_.empty();
}

int TextMeasure::pixel_size(float font_size) {
  // Rounds to the nearest pixel, then limits: 13.5 gives 14, 2 gives 4, 300 gives 256.
  return std::clamp(static_cast<int>(std::lround(font_size)), 4, 256);
}

TTF_Font* TextMeasure::font(int pixel_size) {
  if (auto it = fonts_.find(pixel_size); it != fonts_.end()) return it->second;
  TTF_Font* f = font_file_.empty() ? nullptr : open_font(font_file_, pixel_size, nullptr);
  // Null is remembered as well, so a size that failed is not opened again.
  fonts_[pixel_size] = f;
  return f;
}

// As the text cache renders it: the surface's size is what reaches the screen.
TextExtent TextMeasure::measure(std::string_view utf8, int pixel_size, int wrap_width) {
  TTF_Font* f = utf8.empty() ? nullptr : font(pixel_size);
  if (!f) return {};
  const std::string text(utf8);
  int w = 0, h = 0;
  TTF_SizeUTF8(f, text.c_str(), &w, &h);
  const bool multi_line = text.find('\n') != std::string::npos;
  wrap_width = std::max(0, wrap_width);
  if (!(wrap_width > 0 && (w > wrap_width || multi_line))) return {w, h};
  SDL_Color white{255, 255, 255, 255};
  // The wrapped height depends on where the lines break, so the text is really rendered and the
  // surface measured, then discarded.
  SDL_Surface* s =
      TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap_width));
  if (!s) return {w, h};
  TextExtent e{s->w, s->h};
  SDL_FreeSurface(s);
  return e;
}

}  // namespace corvane
