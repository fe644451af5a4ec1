/*
 * Answers presenter requests when no player is present: each is logged, and any callback is run
 * with a refusal.
 */
#include "engine/services/host/host_presenter.h"

#include <string>

#include "engine/runtime/log.h"

namespace corvane {

void HeadlessPresenter::show_toast(std::string_view text) {
  log_engine("host", "tip: " + std::string(text));
}

void HeadlessPresenter::show_video_countdown(float, std::function<void(bool)> done) {
  log_engine("host", "video countdown declined: nobody to watch it");
  // The callback runs before this function returns, so callers must have their state ready first.
  // An empty callback is skipped.
  if (done) done(false);
}

void HeadlessPresenter::show_confirm(std::string_view question, std::function<void(bool)> answer) {
  log_engine("host", "dialog '" + std::string(question) + "' declined: nobody to answer");
  if (answer) answer(false);
}

void HeadlessPresenter::show_ad(std::string_view placement, float,
                                std::function<void(bool, bool)> done) {
  log_engine("host", "ad for '" + std::string(placement) + "' skipped: nobody to watch it");
  // Neither completed nor clicked.
  if (done) done(false, false);
}

}  // namespace corvane
