#pragma once
// A UTF-8 label laid out in its RectTransform's rect. The renderer shapes it with SDL_ttf using a
// CJK-capable font.
#include <string>
#include <string_view>

#include "engine/runtime/registry.h"
#include "engine/ui/draw_list.h"

namespace corvane {

class Text : public Component {
  CORVANE_COMPONENT(Text)
 public:
  static void describe(ComponentDescriber<Text>& d);

  std::string text;
  int32_t font_size = 14;  // canvas units
  Color color{0.196f, 0.196f, 0.196f, 1.0f};
  int32_t alignment = 0;  // TextAlignment
  bool raycast_target = true;

  void set_text(std::string_view value) { text.assign(value); }
  const std::string& get_text() const { return text; }
};

}  // namespace corvane
