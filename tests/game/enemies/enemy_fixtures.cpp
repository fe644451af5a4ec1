#include "tests/game/enemies/enemy_fixtures.h"

namespace corvane::game::fixtures {}  // namespace corvane::game::fixtures
