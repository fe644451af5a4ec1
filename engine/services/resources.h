#pragma once
// Text and picture resources by relative name, confined to one folder (content/resources).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A value, or an error naming the resource and what went wrong.
template <class T>
struct Loaded {
  std::optional<T> value;
  std::string error;
  bool ok() const { return value.has_value(); }
};

enum class ResourceKind { Text, Picture };

class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The file for a name such as "My/lang". The extension may be left out, as in content:
  // text tries .txt and .json, pictures .png, .jpg and .bmp. Absolute names, ".." and links
  // that lead out of the root are refused.
  Loaded<std::filesystem::path> resolve(std::string_view name, ResourceKind kind) const;
  // UTF-8 text with any byte-order mark removed.
  Loaded<std::string> load_text(std::string_view name) const;
  Loaded<std::vector<std::byte>> load_picture_bytes(std::string_view name) const;

  // Why a name can never be a resource, or nullopt when its form is fine.
  static std::optional<std::string> name_refusal(std::string_view name);

 private:
  std::filesystem::path root_;
};

}  // namespace corvane
