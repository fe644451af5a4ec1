#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game::fixtures {

CORVANE_REGISTER_COMPONENT(class_of_trans);

}  // namespace corvane::game::fixtures
