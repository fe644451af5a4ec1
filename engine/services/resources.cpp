/*
 * Turns a relative resource name into a canonical file inside one root folder and reads it as text
 * or as bytes. Both loaders go through resolve, which checks the form of the name, then tries the
 * extensions of the kind in order, and last checks where links lead. Failures come back as an
 * error string in Loaded, and nothing is cached, so a second load reads the disk again.
 */
#include "engine/services/resources.h"

#include <cstring>
#include <type_traits>

#include "engine/runtime/file_reader.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;

const std::vector<std::string_view>& extensions(ResourceKind kind) {
  // The order decides which file wins. The empty extension comes first, so a name given in full is
  // tried as written before anything is appended.
  static const std::vector<std::string_view> text = {"", ".txt", ".json"};
  static const std::vector<std::string_view> picture = {"", ".png", ".jpg", ".bmp"};
  return kind == ResourceKind::Text ? text : picture;
}

std::string_view kind_name(ResourceKind kind) {
  return kind == ResourceKind::Text ? "text" : "picture";
}

// True when path lies inside root, both already canonical.
bool inside(const fs::path& root, const fs::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  // Whole path components are compared, so /a/res does not contain /a/resources, as a plain string
  // prefix test would claim.
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *r != *p) return false;
  }
  return true;
}

template <class Out>
std::optional<std::string> read_all(const fs::path& file, Out& out) {
  std::string text, why;
  if (!read_regular_file(file, file_size_cap(FileKind::Resource), text, why)) return why;
  if constexpr (std::is_same_v<Out, std::string>) {
    out = std::move(text);
  } else {
    out.resize(text.size());
    std::memcpy(out.data(), text.data(), text.size());
  }
  return std::nullopt;
}

}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

std::optional<std::string> Resources::name_refusal(std::string_view name) {
  if (name.empty()) return "empty name";
  if (name.find('\0') != std::string_view::npos) return "name contains a NUL byte";
  if (name.front() == '/' || fs::path(name).is_absolute()) return "absolute paths are not allowed";
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    // Only a whole component counts: "a/../b" is refused, while "a..b" passes.
    if (name.substr(start, end - start) == "..") return "'..' is not allowed";
    start = end + 1;
  }
  return std::nullopt;
}

Loaded<fs::path> Resources::resolve(std::string_view name, ResourceKind kind) const {
  const std::string shown =
      "resource '" + std::string(name) + "' (" + std::string(kind_name(kind)) + ")";
  if (auto why = name_refusal(name)) return {std::nullopt, shown + " refused: " + *why};

  std::error_code ec;
  // Links in the root itself are resolved too; without this a linked resource folder would make
  // inside() reject its own files.
  const fs::path root = fs::canonical(root_, ec);
  if (ec) return {std::nullopt, shown + ": resource folder " + root_.string() + " is missing"};
  std::string refusal;
  for (std::string_view ext : extensions(kind)) {
    const fs::path candidate = root_ / (std::string(name) + std::string(ext));
    if (!fs::is_regular_file(candidate, ec)) {
      // Something that is there but cannot be read is named as such, not as missing.
      std::error_code lec;
      if (refusal.empty() &&
          fs::symlink_status(candidate, lec).type() != fs::file_type::not_found && !lec) {
        std::string why;
        if (!ReadOnlyFile::open(candidate, file_size_cap(FileKind::Resource), why))
          refusal = shown + " refused: " + candidate.string() + ": " + why;
      }
      continue;
    }
    const fs::path real = fs::canonical(candidate, ec);
    // An existing file that leads outside ends the search at once, instead of falling through to
    // the next extension.
    if (ec || !inside(root, real)) {
      return {std::nullopt, shown + " refused: it leads outside " + root_.string()};
    }
    return {real, {}};
  }
  // Reached only when no extension gave a regular file, so an unreadable early candidate does not
  // hide a usable later one.
  if (!refusal.empty()) return {std::nullopt, refusal};
  return {std::nullopt, shown + " not found in " + root_.string()};
}

Loaded<std::string> Resources::load_text(std::string_view name) const {
  auto file = resolve(name, ResourceKind::Text);
  if (!file.ok()) return {std::nullopt, file.error};
  std::string text;
  if (auto why = read_all(*file.value, text)) {
    return {std::nullopt,
            "resource '" + std::string(name) + "' (" + file.value->string() + "): " + *why};
  }
  // rfind with position 0 tests only the start, so a byte-order mark is dropped there and kept
  // anywhere else.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return {std::move(text), {}};
}

Loaded<std::vector<std::byte>> Resources::load_picture_bytes(std::string_view name) const {
  auto file = resolve(name, ResourceKind::Picture);
  if (!file.ok()) return {std::nullopt, file.error};
  std::vector<std::byte> bytes;
  if (auto why = read_all(*file.value, bytes)) {
    return {std::nullopt,
            "resource '" + std::string(name) + "' (" + file.value->string() + "): " + *why};
  }
  return {std::move(bytes), {}};
}

}  // namespace corvane
