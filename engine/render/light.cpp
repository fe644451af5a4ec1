/*
 * Exposes the light's three fields by name and registers the component type.
 */
#include "engine/render/light.h"

namespace corvane {

void Light::describe(ComponentDescriber<Light>& d) {
  d.field<&Light::kind>("kind").field<&Light::color>("color").field<&Light::intensity>("intensity");
}
CORVANE_REGISTER_COMPONENT(Light);

}  // namespace corvane
