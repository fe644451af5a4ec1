#pragma once
// Shared, immutable content: clips, pictures, state machines, templates, fonts.
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& asset_name() const { return asset_name_; }
  void set_asset_name(std::string name) { asset_name_ = std::move(name); }

 private:
  std::string asset_name_;
};

// A field that refers to an asset of kind T (T::kAssetKind names the kind in content).
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<const T> asset) : asset_(std::move(asset)) {}
  const T* get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<const T>& shared() const { return asset_; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

 private:
  std::shared_ptr<const T> asset_;
};

}  // namespace corvane
