/*
 * Reads and changes UI elements through handles, resolving each handle on every call and checking
 * the result before use.
 */
#include "game/core/ui_helpers.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace corvane::game::ui {

void set_text(const Ref<Text>& text, std::string_view value) {
  if (Text* t = text.get()) t->set_text(value);
}

std::string text_of(const Ref<Text>& text) {
  if (Text* t = text.get()) return t->text;
  return {};
}

void set_fill(const Ref<Image>& image, float amount) {
  if (Image* i = image.get()) i->set_fill_amount(amount);
}

float fill_of(const Ref<Image>& image) {
  if (Image* i = image.get()) return i->fill_amount;
  // A missing image reads the same as an empty one, so callers cannot tell them apart by this
  // value.
  return 0;
}

void copy_picture(const Ref<Image>& to, const Ref<Image>& from) {
  Image* target = to.get();
  Image* source = from.get();
  if (target && source) target->set_sprite(source->sprite);
}

bool same_picture(const Ref<Image>& a, const Ref<Image>& b) {
  Image* x = a.get();
  Image* y = b.get();
  // Two missing images do not count as the same picture.
  return x && y && x->sprite == y->sprite;
}

}  // namespace corvane::game::ui
