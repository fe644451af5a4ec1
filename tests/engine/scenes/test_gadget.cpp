/*
 * Ties the fields of TestGadget to the keys that content uses for them, and registers the
 * component so that content can create it by its type name.
 */
#include "test_gadget.h"

namespace corvane::testing {

// pokes is left out, so content cannot set it and a test can trust it to count calls.
void TestGadget::describe(ComponentDescriber<TestGadget>& d) {
  d.field<&TestGadget::count>("count")
      .field<&TestGadget::speed>("speed")
      .field<&TestGadget::flag>("flag")
      .field<&TestGadget::label>("label")
      .field<&TestGadget::size>("size")
      .field<&TestGadget::offset>("offset")
      .field<&TestGadget::tint>("tint")
      .field<&TestGadget::curve>("curve")
      .field<&TestGadget::target>("target")
      .field<&TestGadget::anchor>("anchor")
      .field<&TestGadget::marker>("marker")
      .field<&TestGadget::any>("any")
      .field<&TestGadget::prefab>("prefab")
      .field<&TestGadget::on_click>("on_click")
      .field<&TestGadget::numbers>("numbers")
      .field<&TestGadget::targets>("targets")
      .field<&TestGadget::markers>("markers")
      .field<&TestGadget::mode>("mode")
      .field<&TestGadget::modes>("modes");
  // Lets a binding in content call poke by this name.
  d.op<&TestGadget::poke>("poke");
}

CORVANE_REGISTER_COMPONENT(TestGadget);

}  // namespace corvane::testing
