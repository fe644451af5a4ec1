/*
 * Keeps the picture on its object's Image matched to the language shown. start applies the
 * language unconditionally; after that update asks the manager on each call and goes through show
 * only when the answer differs from applied_.
 */
#include "game/services/localized_image.h"

#include "engine/runtime/game_object.h"
#include "engine/ui/image.h"
#include "game/services/localization_manager.h"

namespace corvane::game {

void LocalizedImage::describe(ComponentDescriber<LocalizedImage>& d) {
  d.field<&LocalizedImage::zh>("zh").field<&LocalizedImage::en>("en");
}

void LocalizedImage::awake() {
  image_ = game_object().get_component<Image>();
}

void LocalizedImage::start() {
  show(LocalizationManager::instance().shown_language());
}

void LocalizedImage::update() {
  const std::string_view language = LocalizationManager::instance().shown_language();
  if (language != applied_) show(language);
}

void LocalizedImage::show(std::string_view language) {
  // Recorded even without an Image or a picture for this language, so update does not repeat the
  // attempt.
  applied_ = language;
  if (!image_) return;
  if (language == kChinese) image_->set_sprite(zh);
  if (language == kEnglish) image_->set_sprite(en);
}

CORVANE_REGISTER_COMPONENT(LocalizedImage);

}  // namespace corvane::game
