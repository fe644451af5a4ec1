#pragma once
// Asset kinds and their loaders. Modules register the kinds they own (clips, state machines,
// pictures, sounds, fonts); the content loader finds assets by kind and name through this table.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/asset.h"

namespace corvane {

// Reads another JSON file an asset is made of, with the content's size and nesting limits;
// nullopt with `error` naming the file.
using AssetJsonReader = std::optional<nlohmann::json> (*)(const std::filesystem::path& file,
                                                          std::string& error);

struct AssetSource {
  std::string_view name;                 // the asset name used in content
  const nlohmann::json* data = nullptr;  // parsed JSON when the file is JSON, else null
  std::filesystem::path file;            // the file it came from
  AssetJsonReader read_json = nullptr;   // set by the content library
};

struct AssetLoadResult {
  std::shared_ptr<const Asset> asset;  // null on failure
  std::string error;                   // what is wrong, naming the JSON path where it can
};

using AssetLoader = AssetLoadResult (*)(const AssetSource& source);

struct AssetKind {
  std::string_view kind;       // as in FieldInfo::target_name, e.g. "state_machine"
  std::string_view folder;     // under content/, e.g. "animation"
  std::string_view extension;  // e.g. ".json", ".wav", ".png"
  AssetLoader load = nullptr;
  // A second folder searched when content/<folder> has no such file (assets made at build
  // time, e.g. generated sounds); null or an empty path for none.
  std::filesystem::path (*fallback_folder)() = nullptr;
  // A JSON Schema of the asset's file, for editors (generate_schema lists it); null for none.
  nlohmann::json (*schema)() = nullptr;
};

class AssetKinds {
 public:
  static void add(const AssetKind& kind);
  static const AssetKind* find(std::string_view kind);
  static const std::vector<AssetKind>& all();
};

// Registers an asset kind at start-up. Put once in the module's .cpp file.
#define CORVANE_REGISTER_ASSET_KIND(Id, ...)                       \
  static const bool corvane_asset_kind_##Id = [] {                 \
    ::corvane::AssetKinds::add(::corvane::AssetKind{__VA_ARGS__}); \
    return true;                                                   \
  }()

}  // namespace corvane
