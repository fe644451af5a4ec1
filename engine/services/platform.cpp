/*
 * Converts between platform names and PlatformId by exact, case-sensitive match, so "Android"
 * gives nullopt.
 */
#include "engine/services/platform.h"

namespace corvane {

std::optional<PlatformId> parse_platform(std::string_view name) {
  if (name == "desktop") return PlatformId::Desktop;
  if (name == "android") return PlatformId::Android;
  return std::nullopt;
}

std::string_view platform_name(PlatformId id) {
  switch (id) {
    case PlatformId::Desktop:
      return "desktop";
    case PlatformId::Android:
      return "android";
  }
  // Reached only by a value outside the enum.
  return "desktop";
}

}  // namespace corvane
