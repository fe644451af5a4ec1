// Every scene and every panel as the game shows them, in both languages and at small, large and
// wide window sizes: each visible text fits its rect, and no text, icon or button overlaps a
// sibling's. Texts are measured with the font, wrapping and scale the renderer uses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../game/services/fake_host.h"
#include "engine/render/text_measure.h"
#include "engine/runtime/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/app_services.h"
#include "game/core/game_state.h"
#include "game/core/prefs.h"
#include "game/services/localization_manager.h"
#include "game/services/promotion_phrases.h"
#include "game/tutorial/main_menu_tutorial.h"
#include "support/test_world.h"

namespace corvane::game {
namespace {

// Anti-aliased edges may touch; more than this is an overlap.
constexpr float kSlack = 1.5f;

struct Box {
  float x0, y0, x1, y1;
  // Layers of one picture (a light over its socket) share their rect.
  bool same(const Box& o) const {
    return std::fabs(x0 - o.x0) < kSlack && std::fabs(y0 - o.y0) < kSlack &&
           std::fabs(x1 - o.x1) < kSlack && std::fabs(y1 - o.y1) < kSlack;
  }
  bool overlaps(const Box& o) const {
    return x0 + kSlack < o.x1 && o.x0 + kSlack < x1 && y0 + kSlack < o.y1 && o.y0 + kSlack < y1;
  }
};

// Climbs to the nearest object that has a RectTransform, starting with the object itself, so one
// without its own rect is judged by its ancestor's. Gives nothing if there is none up to the root.
std::optional<UiRect> rect_of(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (const auto* r = p->get_component<RectTransform>()) return r->screen_rect();
  return std::nullopt;
}

Box box_of(const UiRect& r) {
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Accepts null so that a get_component result can be passed straight in. Empty or fully
// transparent text draws nothing and so cannot collide.
bool visible_text(const Text* t) {
  return t && t->enabled() && t->game_object().active_in_hierarchy() && !t->text.empty() &&
         t->color.a > 0;
}

// A layer that covers the whole screen and takes every touch: what lies under it is out of play.
bool modal(const GameObject& o, Vec2 screen) {
  if (!o.active_in_hierarchy()) return false;
  if (const auto* img = o.get_component<Image>(); img && img->enabled() && img->raycast_target) {
    auto r = rect_of(o);
    if (r && r->x <= 0 && r->y <= 0 && r->x + r->width >= screen.x && r->y + r->height >= screen.y)
      return true;
  }
  for (const GameObject* c : o.children())
    if (modal(*c, screen)) return true;
  return false;
}

class LayoutChecker {
 public:
  explicit LayoutChecker(TextMeasure& measure) : measure_(measure) {}
  void set_screen(Vec2 screen) { screen_ = screen; }

  // Everything on screen now; `where` names the panel state in failures.
  void check(World& world, const std::string& where) {
    std::vector<GameObject*> roots;
    world.roots(roots);
    for (GameObject* root : roots)
      if (root->active_in_hierarchy() && root->get_component<Canvas>()) check_tree(*root, where);
  }
  // Counts measurements, not distinct texts. check_tree() collects again on each level, so a text
  // three levels below its canvas adds three per check.
  int texts_checked() const { return texts_; }

 private:
  struct Item {
    Box box;
    std::string path, what;
    bool text;
    bool icon() const { return what == "icon"; }
  };

  // A small picture drawn on its own: a leaf image, square-ish, seen (bars, frames and
  // backgrounds are not icons).
  bool icon(const GameObject& o) const {
    const auto* img = o.get_component<Image>();
    if (!img || !img->enabled() || !img->sprite || img->color.a < 0.5f || !o.children().empty())
      return false;
    const auto r = rect_of(o);
    if (!r || r->width <= 0 || r->height <= 0) return false;
    const float aspect = r->width / r->height;
    return aspect > 0.5f && aspect < 2 && r->width * r->height < 0.05f * screen_.x * screen_.y;
  }

  // Button pictures with an icon painted in: where it lands on the drawn rect, as fractions of
  // the picture (left, bottom, right, top), the picture stretched over the rect.
  static std::optional<Box> painted_icon(const GameObject& o, const UiRect& r) {
    struct Painted {
      const char* picture;
      Box at;
    };
    static const Painted kPainted[] = {
        {"ui_button_video", {12.0f / 128, 14.0f / 48, 28.0f / 128, 34.0f / 48}}};
    const auto* img = o.get_component<Image>();
    if (!img || !img->sprite) return std::nullopt;
    for (const Painted& p : kPainted)
      if (img->sprite->asset_name() == p.picture)
        return Box{r.x + p.at.x0 * r.width, r.y + p.at.y0 * r.height, r.x + p.at.x1 * r.width,
                   r.y + p.at.y1 * r.height};
    return std::nullopt;
  }

  // Canvas units to pixels for this text, as the UI draws it: its canvas's scale times the
  // scales on the way down.
  static float drawn_scale(const Text& t) {
    float scale = 1;
    for (const GameObject* o = &t.game_object(); o; o = o->parent()) {
      if (const auto* canvas = o->get_component<Canvas>()) return scale * canvas->scale_factor();
      scale *= std::fabs(o->transform().local_scale().y);
    }
    return scale;
  }

  // The drawn box of a text: its measured size placed in its rect by its alignment.
  std::optional<Box> ink(const Text& t, const std::string& where) {
    auto r = rect_of(t.game_object());
    if (!r) return std::nullopt;
    const int px = TextMeasure::pixel_size(static_cast<float>(t.font_size) * drawn_scale(t));
    const TextExtent e = measure_.measure(t.text, px, static_cast<int>(r->width));
    ++texts_;
    if (e.width > r->width + kSlack || e.height > r->height + kSlack)
      ADD_FAILURE() << where << ": \"" << t.text << "\" (" << e.width << "x" << e.height
                    << " px) does not fit " << t.game_object().path() << " (" << r->width << "x"
                    << r->height << ")";
    const int row = std::clamp(t.alignment, 0, 8) / 3, col = std::clamp(t.alignment, 0, 8) % 3;
    const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
    const float x = col == 0 ? r->x : col == 1 ? r->x + (r->width - w) / 2 : r->x + r->width - w;
    const float y = row == 0 ? r->y + r->height - h : row == 1 ? r->y + (r->height - h) / 2 : r->y;
    return Box{x, y, x + w, y + h};
  }

  void collect(GameObject& o, const std::string& where, std::vector<Item>& out) {
    if (!o.active_in_hierarchy()) return;
    std::vector<Item> icons;
    if (const auto* t = o.get_component<Text>(); visible_text(t))
      if (auto b = ink(*t, where)) out.push_back({*b, o.path(), "text \"" + t->text + "\"", true});
    if (o.get_component<Button>()) {
      if (auto r = rect_of(o)) {
        out.push_back({box_of(*r), o.path(), "button", false});
        if (auto painted = painted_icon(o, *r))
          icons.push_back({*painted, o.path() + " (its painted icon)", "icon", false});
      }
    } else if (icon(o)) {
      out.push_back({box_of(*rect_of(o)), o.path(), "icon", false});
    }
    for (GameObject* c : o.children()) collect(*c, where, out);
    for (const Item& icon_item : icons) {
      std::vector<Item> inside;
      for (GameObject* c : o.children()) collect(*c, where, inside);
      for (const Item& item : inside)
        if (item.text && item.box.overlaps(icon_item.box))
          ADD_FAILURE() << where << ": " << item.what << " at " << item.path << " overlaps "
                        << icon_item.path;
    }
  }

  void check_tree(GameObject& parent, const std::string& where) {
    std::vector<GameObject*> kids;
    for (GameObject* c : parent.children())
      if (c->active_in_hierarchy()) kids.push_back(c);
    std::vector<std::vector<Item>> items(kids.size());
    for (size_t i = 0; i < kids.size(); ++i) collect(*kids[i], where, items[i]);
    for (size_t i = 0; i < kids.size(); ++i)
      for (size_t j = i + 1; j < kids.size(); ++j) {
        if (modal(*kids[j], screen_)) continue;  // drawn over the other and takes its touches
        for (const Item& a : items[i])
          for (const Item& b : items[j])
            if (a.box.overlaps(b.box) && !(a.icon() && b.icon() && a.box.same(b.box)))
              ADD_FAILURE() << where << ": " << a.what << " at " << a.path << " overlaps " << b.what
                            << " at " << b.path;
      }
    for (GameObject* c : kids) check_tree(*c, where);
  }

  TextMeasure& measure_;
  Vec2 screen_{1280, 720};
  int texts_ = 0;
};

struct LayoutCase {
  const char* name;
  const char* language;
  const char* channel;
  Vec2 screen{1280, 720};
};

class UiLayout : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    if (!measure_.open()) GTEST_SKIP() << "no font to measure with";
    if (!measure_.cjk()) GTEST_SKIP() << "no CJK font: Chinese cannot be measured";
    reset();
    services_ = std::make_unique<Services>(ServicesConfig{PlatformId::Android, true});
    AppServices::use(services_.get());
    AppServices::use_host(&host_);
    host_.reward_answer = true;
    host_.channel_answer = GetParam().channel;
    host_.int_answer = 12;
    Prefs::set_string("lang", GetParam().language);
    w->system<UiSystem>().set_screen_size(GetParam().screen);
    checker_.set_screen(GetParam().screen);
  }
  void TearDown() override { reset(); }
  static void reset() {
    AppServices::reset();
    Prefs::reset_fallback();
    LocalizationManager::reset();
    process_state().mission_no = 0;
    process_state().menu_tutorial_running = false;
    process_state().open_weapon_selection = false;
    process_state().level_no = 1;
    mission_state().soldier_killed = mission_state().headshots = 0;
  }

  void load(std::string_view scene) {
    auto error = w->system<SceneManager>().load_scene_now(scene);
    ASSERT_FALSE(error) << error->text();
    w.step(2);
  }
  // Steps one frame first so that the last press or set_active has taken effect, then checks.
  // Failures read like "zh_oppo title".
  void see(const std::string& where) {
    w.step();
    checker_.check(w.world(), std::string(GetParam().name) + " " + where);
  }
  void press(std::string_view path) {
    GameObject* o = w->find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get_component<Button>()->click()) << path;
  }
  // A panel the flows reach through parts not built here, shown as they would show it.
  void show(std::string_view path, bool shown) {
    // The path needs a root and a child part: "Menu/rate_us_panel" splits into "Menu" and
    // "rate_us_panel". A path that is not found is passed over without a failure.
    std::vector<GameObject*> roots;
    w->roots(roots);
    std::string_view root = path.substr(0, path.find('/'));
    for (GameObject* r : roots)
      if (r->name() == root)
        if (GameObject* o = r->find_child(path.substr(root.size() + 1))) o->set_active(shown);
  }

  TextMeasure measure_;
  // Declared after measure_, because it keeps a reference to it.
  LayoutChecker checker_{measure_};
  corvane::testing::TestWorld w;
  game::testing::FakeHost host_;
  std::unique_ptr<Services> services_;
};

TEST_P(UiLayout, AdvisoryScreen) {
  load("health");
  see("advisory");
}

TEST_P(UiLayout, MenuPanels) {
  Prefs::set_int("dev_rel", 1);  // released: the store-page buttons show
  load("main_menu");
  see("tutorial first screen");
  press("Menu/tutorial/first_screen/card/begin_button");
  see("title");
  // The promotion corner: banner, store-page buttons and each phrase of the rotating line.
  ASSERT_NE(w->find("Menu/adv_panel/phrases"), nullptr);
  ASSERT_NE(w->find("Menu/adv_panel/game_2"), nullptr);
  for (int phrase = 1; phrase <= 3; ++phrase) {
    w.step(
        static_cast<int>(PromotionPhrases::kPhraseSeconds / corvane::testing::TestWorld::kFrame) +
        1);
    see("title, promotion phrase " + std::to_string(phrase));
  }
  press("Menu/title_panel/settings_button");
  see("settings");
  press("Menu/settings_panel/card/tut_sound_hint/ok_button");
  see("settings, back hint");
  press("Menu/settings_panel/card/back_button");
  see("title, play hint");
  show("Menu/rate_us_panel", true);
  see("rate us, on the way out");
  show("Menu/rate_us_panel", false);
  press("Menu/title_panel/play_button");
  see("missions");
  press("Menu/mission_panel/next_button");
  see("a locked mission");
  press("Menu/mission_panel/prev_button");
  press("Menu/mission_panel/mission_1");
  see("levels");
  press("Menu/level_panel/grid/level_1/open");
  see("weapon");
  press("Menu/weapon_panel/weapon_1/next_button");
  see("a locked weapon");
  press("Menu/weapon_panel/weapon_2/prev_button");
  press("Menu/weapon_panel/weapon_1/faces/unlocked/upgrade_button");
  see("upgrades");
  Prefs::set_int("weapon_1_damage", 3);
  show("Menu/upgrade_panel", false);
  show("Menu/upgrade_panel", true);
  see("upgrades, one stat at the top");
  press("Menu/upgrade_panel/back_button");
  press("Menu/weapon_panel/store_button");
  see("store");
  press("Menu/store_panel/back_button");
  press("Menu/weapon_panel/back_button");
  Prefs::set_int("levels_unlocked", 30);
  press("Menu/level_panel/back_button");
  press("Menu/mission_panel/mission_1");
  see("levels all open");
  show("Menu/not_enough_coin_panel", true);
  see("not enough coins");
  show("Menu/not_enough_coin_panel", false);
  press("Menu/level_panel/grid/level_10/open");
  press("Menu/weapon_panel/next_button");
  see("loading");
  EXPECT_GT(checker_.texts_checked(), 60);
}

// The way an arrow picture points, from its name; none for a picture that is not an arrow.
std::optional<Vec2> pointing(const Image& image) {
  const std::string name = image.sprite ? image.sprite->asset_name() : std::string();
  if (name == "ui_pointer") return Vec2{0, 1};
  if (name == "ui_pointer_down") return Vec2{0, -1};
  if (name == "ui_pointer_left") return Vec2{-1, 0};
  if (name == "ui_pointer_right") return Vec2{1, 0};
  return std::nullopt;
}

// Each step of the first-visit walk shows its own hint and hides the others, and the hint's
// arrow points at the control the step asks for: that control's centre lies within 35 degrees
// of the arrow's direction, beyond its tip.
TEST_P(UiLayout, TutorialHintsPointAtTheirControls) {
  load("main_menu");
  const auto* tutorial = w->find_object_of_type<MainMenuTutorial>();
  ASSERT_NE(tutorial, nullptr);
  const Ref<GameObject> MainMenuTutorial::*const fields[] = {
      &MainMenuTutorial::first_screen,
      &MainMenuTutorial::settings_button,
      &MainMenuTutorial::settings_sound,
      &MainMenuTutorial::settings_back,
      &MainMenuTutorial::play_button,
      &MainMenuTutorial::level_button,
      &MainMenuTutorial::weapon_selection_panel,
      &MainMenuTutorial::weapon_upgrade_panel,
      &MainMenuTutorial::upgrade_button,
      &MainMenuTutorial::not_enough_panel,
      &MainMenuTutorial::weapon_upgrade_back,
      &MainMenuTutorial::weapon_next_button};
  struct Step {
    const char* hint;     // the object the step shows
    const char* control;  // what it asks the player to press
    bool arrow;           // false: the hint is the control's own card
    const char* reach;    // a panel the flow opens through parts not built here, or null
  };
  const Step steps[] = {
      {"Menu/tutorial/first_screen", "Menu/tutorial/first_screen/card/begin_button", false},
      {"Menu/title_panel/tut_settings_hint", "Menu/title_panel/settings_button", true},
      {"Menu/settings_panel/card/tut_sound_hint",
       "Menu/settings_panel/card/tut_sound_hint/ok_button", false},
      {"Menu/settings_panel/card/tut_back_hint", "Menu/settings_panel/card/back_button", true},
      {"Menu/title_panel/tut_play_hint", "Menu/title_panel/play_button", true},
      {"Menu/level_panel/tut_level_hint", "Menu/level_panel/grid/level_1/open", true},
      {"Menu/weapon_panel/tut_page_hint", "Menu/weapon_panel/weapon_1/next_button", true},
      {"Menu/weapon_panel/tut_upgrade_hint",
       "Menu/weapon_panel/weapon_1/faces/unlocked/upgrade_button", true},
      {"Menu/upgrade_panel/tut_buy_hint",
       "Menu/upgrade_panel/weapon_1/rows/damage/offer/buy_button", true},
      {"Menu/not_enough_coin_panel/card/tut_ok_hint", "Menu/not_enough_coin_panel/card/ok_button",
       true, "Menu/not_enough_coin_panel"},
      {"Menu/upgrade_panel/tut_back_hint", "Menu/upgrade_panel/back_button", true},
      {"Menu/weapon_panel/tut_weapon_hint", "Menu/weapon_panel/next_button", true}};
  static_assert(std::size(steps) == std::size(fields));
  for (size_t i = 0; i < std::size(fields); ++i) {
    const GameObject* set = (tutorial->*fields[i]).get();
    EXPECT_EQ(set ? set->path() : "(unset)", steps[i].hint) << "hint of step " << i + 1;
  }
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(std::string("step ") + std::to_string(i + 1) + ": " + s.hint);
    if (s.reach) show(s.reach, true);
    if (i == 5) press("Menu/mission_panel/mission_1");            // not a step of its own
    if (i == 7) press("Menu/weapon_panel/weapon_2/prev_button");  // paged back to the rifle
    see(std::string("tutorial step ") + std::to_string(i + 1));
    for (size_t j = 0; j < std::size(fields); ++j) {
      const GameObject* other = (tutorial->*fields[j]).get();
      if (other && j != i && other != (tutorial->*fields[i]).get()) {
        EXPECT_FALSE(other->active_in_hierarchy()) << other->path() << " shows too";
      }
    }
    GameObject* hint = w->find(s.hint);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->active_in_hierarchy()) << "the hint is not on screen";
    GameObject* control = w->find(s.control);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->active_in_hierarchy()) << "the control is not on screen";
    if (s.arrow) {
      GameObject* arrow = hint->find_child("arrow");
      ASSERT_NE(arrow, nullptr);
      const auto* image = arrow->get_component<Image>();
      ASSERT_NE(image, nullptr);
      const std::optional<Vec2> way = pointing(*image);
      ASSERT_TRUE(way) << "the arrow's picture is not an arrow";
      const UiRect a = *rect_of(*arrow), c = *rect_of(*control);
      const Vec2 from{a.x + a.width / 2, a.y + a.height / 2};
      const Vec2 to = Vec2{c.x + c.width / 2, c.y + c.height / 2} - from;
      const float along = dot(to, *way);
      EXPECT_GT(along, 0) << "the arrow points away from " << s.control;
      EXPECT_GT(along, to.length() * std::cos(35 * kDeg2Rad))
          << "the arrow at " << from.x << "," << from.y << " misses " << s.control << " at "
          << from.x + to.x << "," << from.y + to.y;
    }
    // On to the next step, the way a player goes.
    press(s.control);
  }
  EXPECT_EQ(Prefs::get_int("main_menu_tut"), MainMenuTutorial::kFinished);
}

TEST_P(UiLayout, MissionPanels) {
  load("1");
  see("start panel");
  press("HUD/start_panel/card/start_button");
  w.step(2);
  see("playing");
  press("HUD/ingame_panel/pause_button");
  see("paused");
  press("HUD/pause_panel/card/resume_button");
  // Numbers as long as a good mission gives.
  mission_state().soldier_killed = 999;
  mission_state().headshots = 999;
  GameObject* hud = w->find("HUD");
  ASSERT_NE(hud, nullptr);
  // Ends the mission by message instead of playing the waves, then gives the success panel 1.5
  // seconds to come up.
  w->send(*hud, "game_is_ended"_n, Value(true));
  w.run_for(1.5f);
  see("won");
  press("HUD/level_success_panel/card/bonus_button");
  see("coins doubled");
  // Each panel is hidden before the next is shown, so that they are not measured together.
  show("HUD/doubled_panel", false);
  show("HUD/level_success_panel", false);
  show("HUD/level_fail_panel", true);
  see("lost");
  show("HUD/level_fail_panel", false);
  show("HUD/not_enough_coin_panel", true);
  see("not enough coins");
  show("HUD/not_enough_coin_panel", false);
  show("HUD/store_panel", true);
  see("store");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UiLayout,
    ::testing::Values(LayoutCase{"zh_oppo", "zh", "oppo"}, LayoutCase{"en_oppo", "en", "oppo"},
                      LayoutCase{"zh_hw", "zh", "hw"}, LayoutCase{"en_hw", "en", "hw"},
                      LayoutCase{"zh_hwiaa", "zh", "hwiaa"}, LayoutCase{"en_hwiaa", "en", "hwiaa"},
                      // The small, the large and the wide window.
                      LayoutCase{"zh_800x600", "zh", "oppo", {800, 600}},
                      LayoutCase{"en_800x600", "en", "oppo", {800, 600}},
                      LayoutCase{"zh_1920x1080", "zh", "oppo", {1920, 1080}},
                      LayoutCase{"en_1920x1080", "en", "oppo", {1920, 1080}},
                      LayoutCase{"zh_2560x1080", "zh", "oppo", {2560, 1080}},
                      LayoutCase{"en_2560x1080", "en", "oppo", {2560, 1080}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace corvane::game
