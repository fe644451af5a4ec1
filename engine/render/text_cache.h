#pragma once
// Text as GL textures: one per distinct (string, pixel size, wrap width), rendered white by
// SDL_ttf and tinted when drawn. A steady frame finds every string in the cache and allocates
// nothing; strings unused for a while are dropped once the cache is large.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/font_finder.h"

// SDL_ttf's own name for its font type, declared here so no SDL header reaches ours.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace corvane {

class TextCache {
 public:
  struct Texture {
    unsigned texture = 0;  // GL name
    int width = 0, height = 0;
  };

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Starts SDL_ttf and picks the font; logs what it chose. False when there is no font (text is
  // then drawn as boxes).
  bool init();
  bool has_font() const { return !font_file_.empty(); }
  const std::string& font_file() const { return font_file_; }

  // Null for empty text, no font, or a string the font cannot render. Lines of a wrapped or
  // multi-line text line up by `column` (0 left, 1 centre, 2 right) within the wrap width.
  const Texture* get(std::string_view utf8, int pixel_size, int wrap_width, int column = 0);
  void end_frame();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text;
    int size = 0, wrap = 0, column = 0;
    Texture tex;
    int64_t last_used = 0;
  };
  TTF_Font* font(int pixel_size);
  void release(Entry& e);

  bool ttf_started_ = false;
  std::string font_file_;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_multimap<uint64_t, Entry> entries_;
  int64_t frame_ = 0;
};

}  // namespace corvane
