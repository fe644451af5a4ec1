#pragma once
// A content folder: reads its JSON files with clear errors, and loads assets by kind and name
// (through engine/runtime/asset_kinds.h), each once, cached. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/asset.h"
#include "engine/scenes/content_error.h"
#include "engine/scenes/json_reader.h"

namespace corvane {

struct AssetLookup {
  std::shared_ptr<const Asset> asset;  // null on failure
  std::string error;                   // e.g. "missing asset clip 'boom' (audio/boom.wav)"
};

class Content {
 public:
  explicit Content(std::filesystem::path root);

  // The process-wide library, rooted at content_root().
  static Content& instance();

  const std::filesystem::path& root() const { return root_; }
  // A file's name in errors: relative to the root when it lies inside it.
  std::string label(const std::filesystem::path& file) const;

  // The asset of that kind and name, loading it on first use. Failures are cached too.
  AssetLookup asset(std::string_view kind, std::string_view name);
  template <class T>
  std::shared_ptr<const T> get(std::string_view name, std::string* error = nullptr) {
    AssetLookup found = asset(T::kAssetKind, name);
    auto typed = std::dynamic_pointer_cast<const T>(found.asset);
    if (error)
      *error = found.asset && !typed ? "asset '" + std::string(name) + "' has another type"
                                     : found.error;
    return typed;
  }

  // In-memory content for tests and tools; shadows files of the same kind and name.
  // JSON sources go through the kind's loader like a file would.
  void add_json(std::string_view kind, std::string_view name, nlohmann::json data);
  void add_asset(std::string_view kind, std::string_view name, std::shared_ptr<const Asset> asset);
  // Forgets loaded assets (in-memory sources stay).
  void clear_cache();

 private:
  static std::string key(std::string_view kind, std::string_view name);

  std::filesystem::path root_;
  std::map<std::string, AssetLookup, std::less<>> cache_;
  std::map<std::string, nlohmann::json, std::less<>> json_sources_;
  std::map<std::string, std::shared_ptr<const Asset>, std::less<>> direct_;
};

}  // namespace corvane
