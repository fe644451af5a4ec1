#pragma once
// Shows the Chinese or the English picture on the Image of its object, following the language
// in use; any other language changes nothing.
#include <string>
#include <string_view>

#include "engine/runtime/asset.h"
#include "engine/runtime/registry.h"
#include "engine/ui/picture.h"

namespace corvane {
class Image;
}

namespace corvane::game {

class LocalizedImage : public Component {
  CORVANE_COMPONENT_AS(LocalizedImage, "LocalizationImage")
 public:
  static void describe(ComponentDescriber<LocalizedImage>& d);

  // Authored: content fields, in registration order.
  AssetRef<Picture> zh;
  AssetRef<Picture> en;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void show(std::string_view language);
  Image* image_ = nullptr;
  // The language last applied.
  std::string applied_;
};

}  // namespace corvane::game
