#pragma once
// The summary's state_digest: the world's objects (engine/runtime/world_digest.h) and every
// stored key and value, as 16 hex digits. The same run gives the same digest.
#include <string>

#include "engine/runtime/world.h"

namespace corvane {
class Store;
}

namespace corvane::app {

std::string state_digest(const World& world, const Store& store);

}  // namespace corvane::app
