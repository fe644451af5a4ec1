/*
 * Registers the marker's colour and size by name and does no drawing itself.
 */
#include "game/misc/editor_gizmo.h"

namespace corvane::game {

void EditorGizmo::describe(ComponentDescriber<EditorGizmo>& d) {
  d.field<&EditorGizmo::color>("color").field<&EditorGizmo::size>("size");
}
CORVANE_REGISTER_COMPONENT(EditorGizmo);

}  // namespace corvane::game
