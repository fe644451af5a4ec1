/*
 * Stores a frame's rects and texts in separate arrays and keeps their paint order in a shared
 * command list. A frame starts with clear, then come the adds; finish must run last, before the
 * texts are read.
 */
#include "engine/ui/draw_list.h"

namespace corvane {

void DrawList::clear(Vec2 screen_size) {
  commands_.clear();
  rects_.clear();
  texts_.clear();
  text_spans_.clear();
  arena_.clear();
  screen_size_ = screen_size;
}

void DrawList::add_rect(const DrawRect& r) {
  commands_.push_back({Kind::Rect, static_cast<uint32_t>(rects_.size())});
  rects_.push_back(r);
}

void DrawList::add_text(std::string_view utf8, float font_size, Color color, const UiRect& rect,
                        int alignment) {
  commands_.push_back({Kind::Text, static_cast<uint32_t>(texts_.size())});
  // Only offset and length are kept here: a later append may move the arena's buffer and leave a
  // view dangling.
  text_spans_.emplace_back(static_cast<uint32_t>(arena_.size()),
                           static_cast<uint32_t>(utf8.size()));
  arena_.append(utf8);
  texts_.push_back(DrawText{{}, font_size, color, rect, alignment});
}

void DrawList::finish() {
  for (size_t i = 0; i < texts_.size(); ++i)
    texts_[i].utf8 = std::string_view(arena_).substr(text_spans_[i].first, text_spans_[i].second);
}

}  // namespace corvane
