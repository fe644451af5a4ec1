#pragma once
// The size a text takes on screen, measured the way the renderer draws it (same font, same
// wrapping at the rect's width, same line breaks), without a window or GPU. For layout checks.
#include <string>
#include <string_view>
#include <unordered_map>

// SDL_ttf's own name for its font type, declared here so no SDL header reaches ours.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace corvane {

struct TextExtent {
  int width = 0, height = 0;
};

class TextMeasure {
 public:
  TextMeasure() = default;
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  // False when there is no usable font (nothing can be measured).
  bool open();
  const std::string& font_file() const { return font_file_; }
  bool cjk() const { return cjk_; }

  // The pixel size the renderer picks for a font size already in screen pixels, and the
  // extent of the drawn text: one line, or wrapped at wrap_width when it is wider or has
  // line breaks.
  static int pixel_size(float font_size);
  TextExtent measure(std::string_view utf8, int pixel_size, int wrap_width);

 private:
  TTF_Font* font(int pixel_size);
  bool started_ = false;
  bool cjk_ = false;
  std::string font_file_;
  std::unordered_map<int, TTF_Font*> fonts_;
};

}  // namespace corvane
