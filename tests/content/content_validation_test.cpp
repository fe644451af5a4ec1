#include <gtest/gtest.h>

#include "engine/scenes/content_root.h"
#include "engine/scenes/validate.h"

namespace corvane {
namespace {

// The shipped content loads: every scene, template and the assets they name.
TEST(ContentValidation, ShippedContentHasNoErrors) {
  ValidationReport report = validate_content(content_root());
  EXPECT_TRUE(report.ok()) << report.text();
  EXPECT_GT(report.files_checked, 10);
}

}  // namespace
}  // namespace corvane
