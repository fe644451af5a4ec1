// The sales channel decides the start-up advisory, the channel buttons and the age badge.
#include <gtest/gtest.h>

#include "../progression/menu_fixture.h"
#include "engine/ui/image.h"
#include "game/services/advisory_screen.h"
#include "game/services/channel_button.h"
#include "game/services/language_table.h"
#include "game/services/localized_text.h"

namespace corvane::game::testing {
namespace {

using K = ChannelButtonKind;

struct ShownCase {
  const char* channel;
  std::vector<K> shown;  // of MoreGame, Privacy, Support, Age, Language, LogOff
};

class ChannelButtons : public ::testing::TestWithParam<ShownCase> {};

// Walks the six kinds that depend on the channel and compares each with the row, so a button left
// out of a row must be hidden and does not merely go unchecked. Exit is checked apart because it
// must show on each channel in the table.
TEST_P(ChannelButtons, ShowByChannel) {
  const ShownCase& c = GetParam();
  for (K k : {K::MoreGame, K::Privacy, K::Support, K::Age, K::Language, K::LogOff}) {
    const bool expected = std::find(c.shown.begin(), c.shown.end(), k) != c.shown.end();
    EXPECT_EQ(ChannelButton::shown_on(k, c.channel), expected)
        << c.channel << " button " << static_cast<int>(k);
  }
  EXPECT_TRUE(ChannelButton::shown_on(K::Exit, c.channel));
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelButtons,
    ::testing::Values(ShownCase{"none", {K::Age}}, ShownCase{"overseas", {}},
                      ShownCase{"oppo", {K::MoreGame, K::Privacy, K::Support, K::Age}},
                      ShownCase{"vivo", {K::Privacy, K::Support, K::Age}},
                      ShownCase{"hw", {K::Privacy, K::Age, K::Language}},
                      ShownCase{"hwedu", {K::Privacy, K::Support}},
                      ShownCase{"hwiaa", {K::Privacy, K::Age, K::LogOff}},
                      ShownCase{"xiaomi", {K::Privacy, K::Age}}),
    [](const auto& test_case) { return std::string(test_case.param.channel); });

// A phone scene whose sales channel comes from the fixture's host. Tests set host_.channel_answer
// before load, since the loaded scene chooses what to show from it.
class ChannelScene : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    go_android();
    Prefs::set_int("main_menu_tut", 13);
  }
};

TEST_F(ChannelScene, OverseasShowsNoPrivacySupportAgeOrLanguageAndSpeaksEnglish) {
  host_.channel_answer = "overseas";
  load("health");
  // No advisory: straight on to the menu, in English.
  EXPECT_FALSE(shown("Advisory/health"));
  // The language is already stored by the time load returns, before the menu is reached.
  EXPECT_EQ(Prefs::get_string("lang"), "en");
  finish_advisory();
  for (const char* hidden : {"Menu/title_panel/privacy_button", "Menu/title_panel/support_button",
                             "Menu/title_panel/age_badge"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  EXPECT_TRUE(shown("Menu/title_panel/exit_button"));
  EXPECT_EQ(text_at("Menu/title_panel/play_button/caption"), "PLAY");
}

TEST_F(ChannelScene, TheAdvisoryShowsForThreeSecondsOnOtherChannels) {
  host_.channel_answer = "vivo";
  // A stored choice that differs from the expected one, so the reset to "zh" can be seen.
  Prefs::set_string("lang", "en");
  load("health");
  EXPECT_TRUE(shown("Advisory/health"));
  EXPECT_EQ(Prefs::get_string("lang"), "zh") << "reset to the channel's language on every start";
  // 2.9 seconds stay just short of the three, and the next 0.2 bring the total to 3.1, past the
  // limit. A first value above 3 would lose the check that the advisory holds its full time.
  world_.run_for(2.9f);
  EXPECT_EQ(world_->system<SceneManager>().active_scene_name(), "health");
  world_.run_for(0.2f);
  finish_advisory();
}

// One launch and the language it must end with. pinned is a language fixed for the launch, empty
// for none; stored is what an earlier run left in the preferences.
struct LaunchCase {
  const char* name;
  PlatformId platform;
  const char* channel;
  const char* locale;
  const char* pinned;
  const char* stored;  // nullptr: a fresh install
  const char* language;
};

class AdvisoryLanguage : public MenuFixture, public ::testing::WithParamInterface<LaunchCase> {};

// The advisory screen resets the language on android only; a desktop keeps the player's choice,
// and a fresh desktop install speaks its locale's language, all the way into the menu.
TEST_P(AdvisoryLanguage, ThroughTheAdvisoryIntoTheMenu) {
  const LaunchCase& c = GetParam();
  go_to(c.platform, c.locale, c.pinned);
  host_.channel_answer = c.channel;
  Prefs::set_int("main_menu_tut", 13);
  // A null leaves the key unset, which is how a fresh install differs from a stored choice.
  if (c.stored) Prefs::set_string("lang", c.stored);
  load("health");
  EXPECT_EQ(Prefs::get_string("lang"), c.language);
  // A launch without an advisory goes straight on; otherwise the three seconds have to pass first,
  // and 3.1 leaves a margin.
  if (!shown("Advisory/health")) {
    finish_advisory();
  } else {
    world_.run_for(3.1f);
    finish_advisory();
  }
  EXPECT_EQ(LocalizationManager::instance().language(), c.language);
  EXPECT_EQ(Prefs::get_string("lang"), c.language);
  const LanguageTable& table = LocalizationManager::instance().table();
  // string_view compares the characters, where two const char pointers would compare addresses.
  // The expected caption is then looked up by the caption's own key, so the test does not depend
  // on the wording in the table.
  const TextMap& texts = std::string_view(c.language) == "en" ? table.en : table.zh;
  auto* caption = object("Menu/title_panel/play_button/caption").get_component<LocalizedText>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(text_at("Menu/title_panel/play_button/caption"), texts.at(caption->key));
}

// The rows fix the order of precedence: a pinned language wins, then on Android the channel
// decides, while on the desktop the stored choice comes before the locale. In desktop_pinned the
// locale and the stored value both say "zh" and the pinned "en" wins; in
// android_vivo_resets_a_stored_choice both say English and the channel still gives "zh".
INSTANTIATE_TEST_SUITE_P(
    Launches, AdvisoryLanguage,
    ::testing::Values(LaunchCase{"desktop_chinese_locale", PlatformId::Desktop, "", "zh_CN.UTF-8",
                                 "", nullptr, "zh"},
                      LaunchCase{"desktop_english_locale", PlatformId::Desktop, "", "en_US.UTF-8",
                                 "", nullptr, "en"},
                      LaunchCase{"desktop_stored_english_over_chinese_locale", PlatformId::Desktop,
                                 "", "zh_CN.UTF-8", "", "en", "en"},
                      LaunchCase{"desktop_stored_chinese_over_english_locale", PlatformId::Desktop,
                                 "", "en_US.UTF-8", "", "zh", "zh"},
                      LaunchCase{"desktop_pinned", PlatformId::Desktop, "", "zh_CN.UTF-8", "en",
                                 "zh", "en"},
                      LaunchCase{"android_vivo_resets_a_stored_choice", PlatformId::Android, "vivo",
                                 "en_US.UTF-8", "", "en", "zh"},
                      LaunchCase{"android_overseas_pinned", PlatformId::Android, "overseas", "",
                                 "zh", nullptr, "zh"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// A desktop has no sales channel; its settings offer the language switch, and the choice
// outlives the process.
TEST_F(MenuFixture, TheDesktopSettingsSwitchTheLanguageAndTheChoiceLasts) {
  go_to(PlatformId::Desktop, "zh_CN.UTF-8");
  Prefs::set_int("main_menu_tut", 13);
  load("main_menu");
  press("Menu/title_panel/settings_button");
  const std::string lang = "Menu/settings_panel/card/language_button";
  ASSERT_TRUE(shown(lang));
  EXPECT_EQ(LocalizationManager::instance().language(), "zh");
  press(lang);
  EXPECT_EQ(LocalizationManager::instance().language(), "en");
  EXPECT_EQ(Prefs::get_string("lang"), "en");
  // The next launch: a fresh manager, the advisory again, the Chinese locale still there.
  LocalizationManager::reset();
  load("health");
  world_.run_for(3.1f);
  finish_advisory();
  // Without the stored "en" the locale would bring "zh" back here.
  EXPECT_EQ(LocalizationManager::instance().language(), "en");
  press("Menu/title_panel/settings_button");
  press(lang);
  EXPECT_EQ(Prefs::get_string("lang"), "zh");
}

struct AgeCase {
  int age;
  bool picture;
};

class AgeBadge : public ChannelScene, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AgeBadge, AnAdultSeesTheTextOthersTheirAgesPicture) {
  host_.channel_answer = "vivo";
  host_.int_answer = GetParam().age;
  load("main_menu");
  const std::string badge = "Menu/title_panel/age_badge";
  ASSERT_TRUE(shown(badge));
  // Text and picture exclude each other: age 18 shows the text, age 12 shows the picture
  // "My/Textrues/12".
  EXPECT_EQ(shown(badge + "/img"), GetParam().picture);
  EXPECT_EQ(shown(badge + "/Text"), !GetParam().picture);
  if (GetParam().picture) {
    auto* img = object(badge + "/img").get_component<Image>();
    auto expected = world_.content().get<Picture>("My/Textrues/" + std::to_string(GetParam().age));
    // Needed before the comparison: if both pictures were missing, two null pointers would be
    // equal and the check would pass.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(img->sprite.get(), expected.get());
  }
}

INSTANTIATE_TEST_SUITE_P(Ages, AgeBadge,
                         ::testing::Values(AgeCase{18, false}, AgeCase{12, true}, AgeCase{16, true},
                                           AgeCase{8, true}),
                         [](const auto& test_case) {
                           // GoogleTest accepts only letters, digits and underscores in a case
                           // name, and the names must differ: 12 becomes "age_12".
                           return "age_" + std::to_string(test_case.param.age);
                         });

TEST_F(ChannelScene, HwShowsTheLanguageButtonAndHwiaaLogsOff) {
  host_.channel_answer = "hw";
  Prefs::set_string("lang", "zh");
  load("main_menu");
  press("Menu/title_panel/settings_button");
  const std::string lang = "Menu/settings_panel/card/language_button";
  ASSERT_TRUE(shown(lang));
  // Each press switches between the two languages, here zh to en and then back.
  press(lang);
  EXPECT_EQ(Prefs::get_string("lang"), "en");
  press(lang);
  EXPECT_EQ(Prefs::get_string("lang"), "zh");

  // Same world, second channel: the answer is changed before the menu loads again.
  host_.channel_answer = "hwiaa";
  Prefs::set_string("lang", "en");
  load("main_menu");
  // Values that differ from the first-run ones, so the 100 and 1 checked at the end show that the
  // old progress is gone.
  Prefs::set_int("total_coins", 900);
  Prefs::set_int("levels_unlocked", 12);
  press("Menu/title_panel/log_off_button");
  // Either outcome counts as erased: the key is gone or it holds another value.
  EXPECT_FALSE(Prefs::has_key("total_coins") && Prefs::get_int("total_coins") == 900);
  // Logging off resets the language at once, before the scene reloads.
  EXPECT_EQ(Prefs::get_string("lang"), "zh");
  EXPECT_EQ(LocalizationManager::instance().language(), "zh");
  world_.step();  // the scene reloads at the end of the frame
  // The reloaded menu creates the first-run keys again.
  EXPECT_EQ(Prefs::get_int("total_coins"), 100);
  EXPECT_EQ(Prefs::get_int("levels_unlocked"), 1);
}

}  // namespace
}  // namespace corvane::game::testing
