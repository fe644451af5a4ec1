/*
 * Works out the content folder anew on each call. Only the built-in folder is checked for
 * existence; the other two are returned as they are.
 */
#include "engine/scenes/content_root.h"

#include <cstdlib>
#include <system_error>

namespace corvane {

std::filesystem::path content_root() {
  if (const char* env = std::getenv("CORVANE_CONTENT_DIR"); env && *env) return env;
#ifdef CORVANE_SOURCE_CONTENT_DIR
  std::error_code ec;
  std::filesystem::path built_in = CORVANE_SOURCE_CONTENT_DIR;
  if (std::filesystem::is_directory(built_in, ec)) return built_in;
#endif
  return "content";
}

}  // namespace corvane
