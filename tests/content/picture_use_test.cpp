// Every picture the shipped scenes draw stays crisp at every window size: a picture with edges
// drawn into a rect of another shape is nine-sliced (so its corners are not squeezed into
// ovals), sliced borders are painted finely enough for the largest window, and a picture
// stretched whole has the pixels its largest rect needs there.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/services/localization_manager.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

// The large windows the game supports; the widest sets the canvas scale the borders need.
constexpr Vec2 kLargeWindows[] = {{1920, 1080}, {2560, 1080}};
// How far a rect's shape may differ from its picture's before corners visibly squeeze.
constexpr float kShapeSlack = 0.08f;
// Magnified by up to 1.25 (this share of the pixels) a picture does not yet look blurred.
constexpr float kPixelSlack = 0.8f;

struct Use {
  std::string where;
  const Picture* picture;
  UiRect rect;  // screen pixels
};

void collect(const GameObject& o, const std::string& path, std::vector<Use>& out) {
  const std::string here = path.empty() ? o.name() : path + "/" + o.name();
  if (const auto* img = o.get_component<Image>(); img && img->sprite.get()) {
    for (const GameObject* p = &o; p; p = p->parent())
      if (const auto* rt = p->get_component<RectTransform>()) {
        out.push_back({here, img->sprite.get(), rt->screen_rect()});
        break;
      }
  }
  for (const GameObject* c : o.children()) collect(*c, here, out);
}

// The reference canvas's scale on a screen (Canvas: 1280x720 matched half by width, half by
// height).
float canvas_scale(Vec2 screen) {
  return std::sqrt(screen.x / 1280.0f * (screen.y / 720.0f));
}

class PictureUse : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    reset();
    services_ = std::make_unique<Services>(ServicesConfig{PlatformId::Desktop, true});
    AppServices::use(services_.get());
    Prefs::set_string("lang", "en");
    w->system<UiSystem>().set_screen_size({1280, 720});
  }
  void TearDown() override { reset(); }
  static void reset() {
    AppServices::reset();
    Prefs::reset_fallback();
    LocalizationManager::reset();
    process_state().level_no = 1;
  }

  corvane::testing::TestWorld w;
  std::unique_ptr<Services> services_;
};

TEST_P(PictureUse, PicturesStaySharpAtTheLargestWindow) {
  auto error = w->system<SceneManager>().load_scene_now(GetParam());
  ASSERT_FALSE(error) << error->text();
  w.step(2);
  std::ostringstream faults;
  for (const Vec2 screen : kLargeWindows) {
    w->system<UiSystem>().set_screen_size(screen);
    w.step();
    std::vector<GameObject*> roots;
    w->roots(roots);
    std::vector<Use> uses;
    for (const GameObject* r : roots) collect(*r, "", uses);
    ASSERT_FALSE(uses.empty()) << "the scene draws no pictures";
    const float scale = canvas_scale(screen);
    const std::string window = " on " + std::to_string(static_cast<int>(screen.x)) + "x" +
                               std::to_string(static_cast<int>(screen.y));
    for (const Use& u : uses) {
      const Picture& p = *u.picture;
      if (u.rect.width <= 0 || u.rect.height <= 0 || !p.has_edges()) continue;
      const Vec2 size = p.size();
      const std::string name = p.asset_name() + " at " + u.where + window;
      if (p.sliced()) {
        if (static_cast<float>(p.density()) < scale)
          faults << name << ": nine-sliced at density " << p.density() << ", its borders need "
                 << scale << "\n";
        continue;
      }
      // An overlay over the whole screen takes the window's shape, whatever it is.
      const bool whole_screen = u.rect.width >= screen.x && u.rect.height >= screen.y;
      const float shape = (u.rect.width / u.rect.height) / (size.x / size.y);
      if (!whole_screen && std::fabs(shape - 1) > kShapeSlack)
        faults << name << ": drawn " << u.rect.width << "x" << u.rect.height << " from a " << size.x
               << "x" << size.y << " picture without a border\n";
      if (static_cast<float>(p.width()) < u.rect.width * kPixelSlack ||
          static_cast<float>(p.height()) < u.rect.height * kPixelSlack)
        faults << name << ": " << p.width() << "x" << p.height() << " pixels for " << u.rect.width
               << "x" << u.rect.height << " (density " << p.density() << ")\n";
    }
  }
  EXPECT_TRUE(faults.str().empty()) << faults.str();
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, PictureUse, ::testing::Values("health", "main_menu", "1"),
                         [](const auto& test_case) {
                           return std::string(test_case.param) == "1"
                                      ? std::string("mission")
                                      : std::string(test_case.param);
                         });

}  // namespace
}  // namespace corvane::game
