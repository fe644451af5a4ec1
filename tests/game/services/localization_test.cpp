// The two-language table: its parser with the bad-line rule, the language a fresh install gets,
// and texts and pictures that follow the language in use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../progression/menu_fixture.h"
#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/channel_button.h"
#include "game/services/language_table.h"
#include "game/services/localized_text.h"

namespace corvane::game::testing {
namespace {

// Each row gives the parser's input and what must come out of it. english_of_first is the English
// text of the first key in zh and is not looked at when zh is empty. bad_lines counts from 1, in
// the order the problems are reported.
struct TableCase {
  const char* name;
  const char* text;
  std::vector<std::pair<std::string, std::string>> zh;  // key -> Chinese, all of them
  std::string english_of_first;
  std::vector<int> bad_lines;
};

class LanguageTableParse : public ::testing::TestWithParam<TableCase> {};

TEST_P(LanguageTableParse, KeepsGoodLinesAndReportsBadOnesByNumber) {
  const TableCase& c = GetParam();
  std::vector<LanguageLineProblem> problems;
  LanguageTable t = parse_language_table(c.text, problems);
  // Equal sizes together with every expected key being found mean the table holds exactly these
  // keys, so a bad line that slipped in as an entry fails here.
  ASSERT_EQ(t.zh.size(), c.zh.size());
  EXPECT_EQ(t.en.size(), c.zh.size()) << "every line fills both languages";
  for (const auto& [key, zh] : c.zh) {
    ASSERT_TRUE(t.zh.contains(key)) << key;
    EXPECT_EQ(t.zh.at(key), zh) << key;
  }
  // front() on an empty list is undefined behaviour, so the empty_resource row must skip this
  // check.
  if (!c.zh.empty()) {
    EXPECT_EQ(t.en.at(c.zh.front().first), c.english_of_first);
  }
  // Only the line numbers are compared, not the wording of a problem. Vector equality also fixes
  // their order and catches a line reported twice.
  std::vector<int> lines;
  for (const auto& p : problems) lines.push_back(p.line);
  EXPECT_EQ(lines, c.bad_lines);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageTableParse,
    ::testing::Values(
        TableCase{"two_lines",
                  "play=开始=PLAY\nback=返回=BACK",
                  {{"play", "开始"}, {"back", "返回"}},
                  "PLAY",
                  {}},
        TableCase{"extra_fields_ignored", "a=甲=A=junk=more", {{"a", "甲"}}, "A", {}},
        TableCase{"line_break_marks", "two=一@@二=one@@two", {{"two", "一\n二"}}, "one\ntwo", {}},
        TableCase{"closing_line_feed", "a=甲=A\n", {{"a", "甲"}}, "A", {}},
        TableCase{"too_few_fields", "a=甲=A\nb=乙\nc", {{"a", "甲"}}, "A", {2, 3}},
        TableCase{"blank_lines", "a=甲=A\n\n  \nb=乙=B", {{"a", "甲"}, {"b", "乙"}}, "A", {2, 3}},
        TableCase{
            "first_duplicate_wins", "a=甲=A\na=丙=C\nb=乙=B", {{"a", "甲"}, {"b", "乙"}}, "A", {2}},
        TableCase{"empty_texts_are_fields", "a==", {{"a", ""}}, "", {}},
        TableCase{"empty_resource", "", {}, "", {1}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Runs the parser over the real resource. Each problem becomes its own failure, so one run lists
// them all, and the lower bound of 50 keeps an almost empty table from passing merely because it
// has no bad lines.
TEST(LanguageTableShipped, HasNoBadLinesAndNoRepeatedKeys) {
  Loaded<std::string> text = AppServices::services().resources().load_text(kLanguageResource);
  // Has to stop the test on failure, because text.value is dereferenced below.
  ASSERT_TRUE(text.ok()) << text.error;
  std::vector<LanguageLineProblem> problems;
  LanguageTable t = parse_language_table(*text.value, problems);
  for (const auto& p : problems) ADD_FAILURE() << p.text();
  EXPECT_GT(t.zh.size(), 50u);
}

class Localization : public MenuFixture {};

// A bad line in the packed table is logged with its line number and skipped.
TEST_F(Localization, ABadPackedLineIsLoggedWithItsNumber) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("corvane-lang-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "resources" / "My");
  std::ofstream(root / "resources" / "My" / "lang.txt") << "ok=好=OK\nbroken\nok=坏=BAD";
  // These services must be in use before the manager is asked for, since the log lines expected
  // below come from the table under root. use() gets a bare pointer, so services_ has to stay
  // alive as long as they are in use.
  services_ = std::make_unique<Services>(ServicesConfig{PlatformId::Desktop, true, root});
  AppServices::use(services_.get());
  LocalizationManager& m = LocalizationManager::instance();
  EXPECT_TRUE(world_.log().contains(
      "lang: My/lang line 2: fewer than 3 fields (key=Chinese=English); skipped"));
  EXPECT_TRUE(world_.log().contains(
      "lang: My/lang line 3: key \"ok\" repeated (the first one stays); skipped"));
  // In English the two "ok" lines differ as OK and BAD, which shows that the first one was kept. A
  // key whose line was skipped gives nullptr, not an empty text.
  m.set_language("en");
  ASSERT_NE(m.value("ok"), nullptr);
  EXPECT_EQ(*m.value("ok"), "OK");
  EXPECT_EQ(m.value("broken"), nullptr);
  std::filesystem::remove_all(root);
}

// One launch of the game: where it runs, what it is told, and the language it must end up with. An
// empty pinned means that no language is forced.
struct FirstLanguageCase {
  const char* name;
  PlatformId platform;
  const char* channel;  // what the host answers on android
  const char* locale;
  const char* pinned;  // --lang
  const char* stored;  // nullptr: a fresh install
  const char* language;
};

class FirstLanguage : public MenuFixture,
                      public ::testing::WithParamInterface<FirstLanguageCase> {};

TEST_P(FirstLanguage, TheChannelOnAndroidTheLocaleOnADesktopTheStoredChoiceOverBoth) {
  const FirstLanguageCase& c = GetParam();
  // Platform, locale, channel answer and stored choice must all be set before Constant is spawned,
  // because the language is checked straight after the spawn with no frame in between.
  go_to(c.platform, c.locale, c.pinned);
  host_.channel_answer = c.channel;
  if (c.stored) Prefs::set_string("lang", c.stored);
  world_.spawn(R"({"name": "Constant", "components": [{"type": "Constant", "isTest": false}]})");
  EXPECT_EQ(LocalizationManager::instance().language(), c.language);
  // The outcome is also written back to the preferences. In desktop_pinned_over_stored the stored
  // "en" has become "zh" afterwards.
  EXPECT_EQ(Prefs::get_string("lang"), c.language);
  // The channel is asked for a fresh install on every platform, so every run logs it alike.
  EXPECT_EQ(world_.log().count("getChannel：xiaomi"), c.stored ? 0u : 1u);
}

constexpr PlatformId kAndroid = PlatformId::Android;
constexpr PlatformId kDesktop = PlatformId::Desktop;

// A pinned language wins over a stored one, and a stored one over the platform's own hint. On
// android that hint is the channel: "overseas" gives English, "hw" and "none" give Chinese, and
// android_hw stays Chinese despite an en_US locale. On the desktop it is the locale: zh_CN gives
// Chinese, while en_US, C and an empty one give English.
INSTANTIATE_TEST_SUITE_P(
    Launches, FirstLanguage,
    ::testing::Values(
        FirstLanguageCase{"android_overseas", kAndroid, "overseas", "zh_CN.UTF-8", "", nullptr,
                          "en"},
        FirstLanguageCase{"android_hw", kAndroid, "hw", "en_US.UTF-8", "", nullptr, "zh"},
        FirstLanguageCase{"android_none", kAndroid, "none", "", "", nullptr, "zh"},
        FirstLanguageCase{"android_stored", kAndroid, "overseas", "", "", "zh", "zh"},
        FirstLanguageCase{"desktop_chinese_locale", kDesktop, "", "zh_CN.UTF-8", "", nullptr, "zh"},
        FirstLanguageCase{"desktop_english_locale", kDesktop, "", "en_US.UTF-8", "", nullptr, "en"},
        FirstLanguageCase{"desktop_no_locale", kDesktop, "", "", "", nullptr, "en"},
        FirstLanguageCase{"desktop_c_locale", kDesktop, "", "C.UTF-8", "", nullptr, "en"},
        FirstLanguageCase{"desktop_stored_over_locale", kDesktop, "", "zh_CN.UTF-8", "", "en",
                          "en"},
        FirstLanguageCase{"desktop_pinned_over_stored", kDesktop, "", "en_US", "zh", "en", "zh"},
        FirstLanguageCase{"android_pinned_over_channel", kAndroid, "overseas", "", "zh", nullptr,
                          "zh"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Without a font that draws Chinese, Chinese texts and pictures show in English; the stored
// choice stays for a run that has the font.
TEST_F(Localization, WithoutAChineseFontEnglishIsShownAndTheChoiceKept) {
  Prefs::set_string("lang", "zh");
  LocalizationManager::set_chinese_shown(false);
  // The text starts as "?" and the image without a sprite, so the matches below can only come from
  // the two localization components.
  GameObject& o = world_.spawn(R"({"name": "flag", "components": [{"type": "Image"},
      {"type": "Text", "text": "?"}, {"type": "LocalizationText", "key": "settings_language"},
      {"type": "LocalizationImage", "zh": "ui_coin", "en": "ui_pointer"}]})");
  world_.step();
  const LanguageTable& table = LocalizationManager::instance().table();
  ASSERT_TRUE(table.en.count("settings_language"));
  // If both languages had the same text here, the next check could not tell which one is shown.
  EXPECT_NE(table.en.at("settings_language"), table.zh.at("settings_language"));
  EXPECT_EQ(o.get_component<Text>()->text, table.en.at("settings_language"));
  // Pictures are compared by address, which relies on the content store handing out the same
  // Picture for the same name.
  EXPECT_EQ(o.get_component<Image>()->sprite.get(),
            world_.content().get<Picture>("ui_pointer").get());
  // language() goes on reporting the choice, not what is drawn. Code that needs to know what the
  // player sees can't rely on it while Chinese is not shown.
  EXPECT_EQ(LocalizationManager::instance().language(), "zh");
  EXPECT_EQ(Prefs::get_string("lang"), "zh");
  // The same objects turn Chinese after one frame, with no new set_language call and no respawn.
  LocalizationManager::set_chinese_shown(true);
  world_.step();
  EXPECT_EQ(o.get_component<Text>()->text, table.zh.at("settings_language"));
  EXPECT_EQ(o.get_component<Image>()->sprite.get(), world_.content().get<Picture>("ui_coin").get());
}

// Every text drawn from the table changes with the language within a frame, on every panel.
TEST_F(Localization, TheLanguageSwitchChangesEveryVisibleText) {
  Prefs::set_int("main_menu_tut", 13);
  Prefs::set_string("lang", "zh");
  load("main_menu");
  const LanguageTable& table = LocalizationManager::instance().table();
  // Lives outside the scene and is called directly, so the switch works on whichever panel is
  // open.
  ChannelButton switcher;  // the language button's action, as on channel "hw"
  size_t checked = 0;
  // Compares all the localized texts found in the world with one language's map. The ASSERT leaves
  // only this lambda, so after a missing key the test still goes on to the following steps.
  auto check = [&](const TextMap& language) {
    std::vector<LocalizedText*> texts;
    world_->find_objects_of_type(texts);
    for (LocalizedText* t : texts) {
      auto it = language.find(t->key);
      ASSERT_NE(it, language.end())
          << t->game_object().path() << ": key \"" << t->key << "\" is not in the table";
      EXPECT_EQ(t->game_object().get_component<Text>()->text, it->second)
          << t->game_object().path();
      // Counted because a search that finds no texts would otherwise pass without checking
      // anything.
      ++checked;
    }
  };
  // Starts and ends in Chinese, so it can be repeated on the next panel without a reset. A frame
  // is stepped after each switch because the texts are expected to follow within a frame, not
  // inside change_language().
  auto both_ways = [&] {
    check(table.zh);
    switcher.change_language();
    world_.step();
    EXPECT_EQ(Prefs::get_string("lang"), "en");
    check(table.en);
    switcher.change_language();
    world_.step();
    EXPECT_EQ(Prefs::get_string("lang"), "zh") << "pressed twice, back to Chinese";
    check(table.zh);
  };
  both_ways();
  // The order is a walk through the menu: into the settings and back to the title, then play, a
  // mission and a level. Moving an entry can leave a later button out of reach.
  for (const char* to : {"Menu/title_panel/settings_button", "Menu/settings_panel/card/back_button",
                         "Menu/title_panel/play_button", "Menu/mission_panel/mission_1",
                         "Menu/level_panel/grid/level_1/open"}) {
    press(to);
    both_ways();
  }
  // both_ways() runs 6 times with 3 checks each, so 18 passes must average about 6 texts to get
  // past 100.
  EXPECT_GT(checked, 100u);
}

// Help is worded for what the player last used: touch wording after a touch, desktop wording
// (mouse and keys) after a click or a key, in both languages.
TEST_F(Localization, HelpIsWordedForTheLastInput) {
  Prefs::set_int("main_menu_tut", 13);
  Prefs::set_string("lang", "zh");
  load("main_menu");
  const LanguageTable& table = LocalizationManager::instance().table();
  // The component names only start_hint. The desktop wording is found under the same key with
  // _desktop added, so a hint needs both keys in the table.
  GameObject& hint = world_.spawn(R"({"name": "hint", "components": [
      {"type": "RectTransform"}, {"type": "Text", "text": "?"},
      {"type": "LocalizationText", "key": "start_hint"}]})");
  const Text& text = *hint.get_component<Text>();
  InputSystem& in = world_->system<InputSystem>();
  ChannelButton switcher;
  // The first round runs in Chinese, and the switch at its end makes the second English. The
  // second round starts with touch wording too, because the first one ended with a touch.
  for (const TextMap* words : {&table.zh, &table.en}) {
    world_.step();
    EXPECT_EQ(text.text, words->at("start_hint")) << "no input yet: touch wording";
    // Press and release get a frame each, so the input system sees them as separate changes.
    in.key_down(Key::Tab);
    world_.step();
    in.key_up(Key::Tab);
    world_.step();
    EXPECT_EQ(text.text, words->at("start_hint_desktop"));
    // Without a real difference between the two wordings, the checks for a change would pass on a
    // hint that never changes.
    EXPECT_NE(words->at("start_hint_desktop"), words->at("start_hint"));
    in.touch_down(5, {1, 1});
    world_.step();
    in.touch_up(5, {1, 1});
    world_.step();
    EXPECT_EQ(text.text, words->at("start_hint"));
    // Turning the wheel alone counts as mouse use, with no click or key needed.
    in.mouse_wheel(1);
    world_.step();
    EXPECT_EQ(text.text, words->at("start_hint_desktop"));
    // Puts the hint back to touch wording for the next round, whose first step handles both the
    // release and the language switch.
    in.touch_down(5, {1, 1});
    world_.step();
    in.touch_up(5, {1, 1});
    switcher.change_language();
  }
}

// A text shown in the middle of a frame (a popup, a result panel) is in the language at once,
// before the frame is drawn, not from the next frame on.
TEST_F(Localization, ATextShownMidFrameIsAlreadyTranslated) {
  Prefs::set_int("main_menu_tut", 13);
  Prefs::set_string("lang", "zh");
  load("main_menu");
  // Spawned inactive and stepped that way, so the popup has its placeholder text until it is
  // shown.
  GameObject& popup = world_.spawn(R"({"name": "popup", "active": false, "components": [
      {"type": "Text", "text": "HEADSHOT!"},
      {"type": "LocalizationText", "key": "hud_headshot"}]})");
  world_.step();
  // No step may be added between here and the check: activation itself must bring the translation,
  // not the next frame's update.
  popup.set_active(true);
  const std::string* zh = LocalizationManager::instance().value("hud_headshot");
  ASSERT_NE(zh, nullptr);
  // Makes sure the translation differs from the placeholder, or an untranslated popup would pass
  // the last check.
  EXPECT_NE(*zh, "HEADSHOT!");
  EXPECT_EQ(popup.get_component<Text>()->text, *zh);
}

// Switches through the manager instead of the button and keeps the same Image throughout, so the
// sprite has to be exchanged on a live object, one frame after the change.
TEST_F(Localization, PicturesFollowTheLanguage) {
  Prefs::set_string("lang", "zh");
  GameObject& o = world_.spawn(R"({"name": "flag", "components": [{"type": "Image"},
      {"type": "LocalizationImage", "zh": "ui_coin", "en": "ui_pointer"}]})");
  world_.step();
  auto* image = o.get_component<Image>();
  EXPECT_EQ(image->sprite.get(), world_.content().get<Picture>("ui_coin").get());
  LocalizationManager::instance().set_language("en");
  world_.step();
  EXPECT_EQ(image->sprite.get(), world_.content().get<Picture>("ui_pointer").get());
}

}  // namespace
}  // namespace corvane::game::testing
