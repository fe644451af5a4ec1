/*
 * Registers a data-only component with one authored number, described as "TypeOfMaterial".
 */
#include "game/misc/surface_material.h"

namespace corvane::game {

void SurfaceMaterial::describe(ComponentDescriber<SurfaceMaterial>& d) {
  d.field<&SurfaceMaterial::type_of_material>("TypeOfMaterial");
}
CORVANE_REGISTER_COMPONENT(SurfaceMaterial);

}  // namespace corvane::game
