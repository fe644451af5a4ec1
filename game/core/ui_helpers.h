#pragma once
// What game code does to UI elements, in one place: every call tolerates an unset or destroyed
// element (content may leave optional elements empty) and does nothing then.
#include <string>
#include <string_view>

#include "engine/runtime/game_object.h"
#include "engine/runtime/handle.h"

namespace corvane {
class Text;
class Image;
}  // namespace corvane

namespace corvane::game::ui {

void set_text(const Ref<Text>& text, std::string_view value);
// Empty when unset.
std::string text_of(const Ref<Text>& text);
void set_fill(const Ref<Image>& image, float amount);
float fill_of(const Ref<Image>& image);
// `to` takes the picture `from` shows.
void copy_picture(const Ref<Image>& to, const Ref<Image>& from);
bool same_picture(const Ref<Image>& a, const Ref<Image>& b);

inline void set_shown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->set_active(shown);
}

}  // namespace corvane::game::ui
