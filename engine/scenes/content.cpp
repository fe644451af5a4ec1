/*
 * Turns an asset kind and name into a shared asset, reporting failure as text in the result. A
 * lookup tries objects handed in through add_asset, then the cache, and only then the kind's
 * registered loader, which gets JSON from add_json or a file below the root. The outcome is cached
 * under one key made of kind and name, until clear_cache or a new add_json for that key drops it.
 * File paths in its messages pass through label, so they read relative to the content root where
 * possible.
 */
#include "engine/scenes/content.h"

#include <system_error>

#include "engine/runtime/asset_kinds.h"
#include "engine/scenes/content_root.h"

namespace corvane {

// One line, whatever the content held: a key or value quoted in a message is cut short.
std::string ContentError::text() const {
  // Place and pointer are independent parts: JSON nested too deeply reports both, a plain syntax
  // error only line and column.
  std::string out = file;
  if (line > 0) out += ": line " + std::to_string(line) + ", column " + std::to_string(column);
  if (!pointer.empty()) out += ": " + excerpt(pointer, 120);
  out += ": " + excerpt(message, 240);
  return out;
}

std::string ValidationReport::text() const {
  std::string out;
  for (const auto& e : errors) out += e.text() + "\n";
  return out;
}

Content::Content(std::filesystem::path root) : root_(std::move(root)) {}

Content& Content::instance() {
  // Built on the first call, so content_root() is asked once and a later change of the environment
  // variable has no effect.
  static Content content(content_root());
  return content;
}

// Compares the paths as written first, without touching the disk. Only if that puts the file
// outside the root are both resolved, which covers links and a relative root with an absolute
// file. A relative path is returned as it is.
std::string Content::label(const std::filesystem::path& file) const {
  if (file.is_relative()) return file.generic_string();
  std::error_code ec;
  auto rel = file.lexically_relative(root_);
  if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  auto canon = std::filesystem::weakly_canonical(file, ec);
  auto canon_root = std::filesystem::weakly_canonical(root_, ec);
  rel = canon.lexically_relative(canon_root);
  if (!ec && !rel.empty() && *rel.begin() != "..") return rel.generic_string();
  return file.generic_string();
}

std::string Content::key(std::string_view kind, std::string_view name) {
  std::string k(kind);
  // The newline keeps the two parts apart; without it kind "a" with name "bc" and kind "ab" with
  // name "c" would share a key.
  k += '\n';
  k += name;
  return k;
}

namespace {

// Asset names are relative paths below the kind's folder; nothing may climb out of it.
bool name_is_safe(std::string_view name) {
  // Backslashes and colons are refused on every platform, because on Windows they separate folders
  // and name drives.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The bound includes the end of the name so that a trailing slash yields one last empty part:
  // "ui/" is refused just like "ui//x" and "ui/../x".
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// Handed to loaders in AssetSource so they can read further JSON files. The error string is
// written only on failure.
std::optional<nlohmann::json> read_asset_json(const std::filesystem::path& file,
                                              std::string& error) {
  JsonFile read = read_json_file(file, file.generic_string(), JsonKind::ContentAsset);
  if (!read.ok()) error = read.error.text();
  return std::move(read.json);
}

}  // namespace

AssetLookup Content::asset(std::string_view kind, std::string_view name) {
  std::string k = key(kind, name);
  // Checked before the cache, so an object added directly wins even over an asset loaded earlier.
  if (auto it = direct_.find(k); it != direct_.end()) return AssetLookup{it->second, {}};
  if (auto it = cache_.find(k); it != cache_.end()) return it->second;

  AssetLookup result;
  const AssetKind* info = AssetKinds::find(kind);
  std::string what = std::string(kind) + " '" + std::string(name) + "'";
  if (!info || !info->load) {
    result.error = "unknown asset kind '" + std::string(kind) + "'";
  } else if (!name_is_safe(name)) {
    result.error = "bad asset name '" + std::string(name) + "'";
  } else {
    std::filesystem::path rel =
        std::filesystem::path(info->folder) / (std::string(name) + std::string(info->extension));
    std::filesystem::path file = root_ / rel;
    const bool is_json = info->extension == ".json";
    std::optional<nlohmann::json> data;
    std::string load_error;
    // In-memory JSON replaces the file altogether: the disk is not consulted, and the relative
    // path serves only to name the source in errors.
    if (auto src = json_sources_.find(k); src != json_sources_.end()) {
      data = src->second;
      file = rel;
    } else {
      std::error_code ec;
      // The fallback folder is tried only when the root holds no regular file of that name. If it
      // has none either, the path stays under the root and the error below speaks of that one.
      if (!std::filesystem::is_regular_file(file, ec) && info->fallback_folder) {
        std::filesystem::path made = info->fallback_folder();
        if (!made.empty()) {
          std::filesystem::path other = made / (std::string(name) + std::string(info->extension));
          if (std::filesystem::is_regular_file(other, ec)) file = other;
        }
      }
      // Only nothing there is missing; a folder, FIFO or loop of links there is refused by the
      // reader with its own reason.
      if (std::filesystem::symlink_status(file, ec).type() ==
          std::filesystem::file_type::not_found) {
        result.error = "missing asset " + what + " (" + rel.generic_string() + ")";
      } else if (is_json) {
        JsonFile parsed = read_json_file(file, label(file), JsonKind::ContentAsset);
        if (parsed.ok())
          data = std::move(parsed.json);
        else
          load_error = parsed.error.text();
      }
    }
    if (result.error.empty() && !load_error.empty()) {
      result.error = "asset " + what + " failed to load: " + load_error;
    } else if (result.error.empty()) {
      // For kinds not stored as JSON the data pointer is null and the loader works from the path.
      // The pointer refers to a local, so it is good only during the load call.
      AssetSource source{name, data ? &*data : nullptr, file, &read_asset_json};
      AssetLoadResult loaded = info->load(source);
      if (loaded.asset) {
        result.asset = std::move(loaded.asset);
      } else {
        result.error = "asset " + what + " failed to load: " + label(file) + ": " +
                       (loaded.error.empty() ? "the loader gave no asset" : loaded.error);
      }
    }
  }
  // Because a failure is kept as well, a file that appears later is not noticed until clear_cache.
  cache_.emplace(std::move(k), result);
  return result;
}

void Content::add_json(std::string_view kind, std::string_view name, nlohmann::json data) {
  std::string k = key(kind, name);
  // Drops the old result so the next lookup loads from the new data.
  cache_.erase(k);
  json_sources_[k] = std::move(data);
}

void Content::add_asset(std::string_view kind, std::string_view name,
                        std::shared_ptr<const Asset> asset) {
  direct_[key(kind, name)] = std::move(asset);
}

void Content::clear_cache() {
  // Assets are shared pointers, so anyone still holding one keeps it; later lookups load a
  // separate copy.
  cache_.clear();
}

}  // namespace corvane
