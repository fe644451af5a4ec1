#pragma once
// Temporary files and a small content folder for app tests.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {
class Content;
}

namespace corvane::testing {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  // Writes a file (folders made as needed) and returns its path.
  std::filesystem::path write(std::string_view relative, std::string_view text) const;
  std::string read(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

// A content folder holding only the given scene, as the whole build order.
std::shared_ptr<Content> single_scene_content(const TempDir& dir, std::string_view name,
                                              std::string_view scene_json);

}  // namespace corvane::testing
