/*
 * Registers the image component: its picture, colour, fill and raycast settings become named
 * fields, and set_fill_amount, which clamps to 0..1, becomes an op.
 */
#include "engine/ui/image.h"

namespace corvane {

CORVANE_REGISTER_COMPONENT(Image);

void Image::describe(ComponentDescriber<Image>& d) {
  d.field<&Image::sprite>("sprite")
      .field<&Image::color>("color")
      .field<&Image::fill_method>("fill_method")
      .field<&Image::fill_amount>("fill_amount")
      .field<&Image::fill_origin>("fill_origin")
      .field<&Image::fill_clockwise>("fill_clockwise")
      .field<&Image::raycast_target>("raycast_target");
  d.op<&Image::set_fill_amount>("set_fill_amount");
}

}  // namespace corvane
