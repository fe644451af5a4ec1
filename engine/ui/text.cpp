/*
 * Registers the label component and exposes its fields and set_text by name, so the strings must
 * match the data using them.
 */
#include "engine/ui/text.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Text);

void Text::describe(ComponentDescriber<Text>& d) {
  d.field<&Text::text>("text")
      .field<&Text::font_size>("font_size")
      .field<&Text::color>("color")
      .field<&Text::alignment>("alignment")
      .field<&Text::raycast_target>("raycast_target");
  d.op<&Text::set_text>("set_text");
}

}  // namespace corvane
