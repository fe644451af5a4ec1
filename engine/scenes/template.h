#pragma once
// Templates: an object tree in content/templates/<name>.json, instantiated by name or through
// an AssetRef<Template> field. The asset kind is "template".
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/runtime/asset.h"

namespace corvane {

class Template : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "template";

  Template(nlohmann::json data, std::filesystem::path file)
      : data_(std::move(data)), file_(std::move(file)) {}
  // The root object, in the same form as a scene object.
  const nlohmann::json& data() const { return data_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  nlohmann::json data_;
  std::filesystem::path file_;
};

}  // namespace corvane
