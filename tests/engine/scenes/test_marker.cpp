/*
 * Registers the marker component, so content can name it by type.
 */
#include "test_marker.h"

namespace corvane::testing {
CORVANE_REGISTER_COMPONENT(TestMarker);
}
