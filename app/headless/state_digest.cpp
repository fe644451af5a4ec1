#include "app/headless/state_digest.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/runtime/world_digest.h"
#include "engine/store/store.h"

namespace corvane::app {

std::string state_digest(const World& world, const Store& store) {
  Digest d;
  add_world_state(d, world);
  // Keys in order, floats printed exactly; bytes that are not UTF-8 as \xHH.
  d.add(store.export_json(NonUtf8::Escape).dump());
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(d.value()));
  return hex;
}

}  // namespace corvane::app
