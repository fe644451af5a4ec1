/*
 * Gives tests a private folder on disk and a one-scene content tree inside it. The Content is
 * given a path under the TempDir, whose destructor deletes the files.
 */
#include "app/app_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/scenes/content.h"

namespace corvane::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test processes apart, the counter the objects within one
  // process.
  path_ = std::filesystem::temp_directory_path() /
          ("corvane-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view text) const {
  std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes with this statement, so the text is written out before the path is
  // returned.
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

std::string TempDir::read(std::string_view relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::shared_ptr<Content> single_scene_content(const TempDir& dir, std::string_view name,
                                              std::string_view scene_json) {
  dir.write("content/scenes/index.json", "[\"" + std::string(name) + "\"]");
  dir.write("content/scenes/" + std::string(name) + ".json", scene_json);
  return std::make_shared<Content>(dir.path() / "content");
}

}  // namespace corvane::testing
