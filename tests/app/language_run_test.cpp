// The language a run shows: the system locale on a fresh desktop install, the stored choice over
// it, --lang over both; on android the channel, which --channel or the host's settings file set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/app_fixture.h"
#include "app/headless/run.h"
#include "app/headless/session.h"
#include "engine/runtime/log.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/host/substitute_host.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/services/localization_manager.h"
#include "game/services/localized_text.h"

namespace corvane::app {
namespace {

// Sets the locale variables for one test and puts back what was there.
class LocaleEnvironment {
 public:
  // Clears all three names before setting LANG, because an inherited LC_ALL or LC_MESSAGES would
  // outrank it. With a null lang nothing is set afterwards, which gives the case with no locale at
  // all.
  explicit LocaleEnvironment(const char* lang) {
    for (const char* name : kNames) {
      const char* was = std::getenv(name);
      // The value is copied into a string before unsetenv, since the pointer from getenv may not
      // outlive a change to the environment. nullopt marks a name that was unset, as distinct from
      // one set to an empty value.
      saved_.push_back(was ? std::optional<std::string>(was) : std::nullopt);
      unsetenv(name);
    }
    if (lang) setenv("LANG", lang, 1);
  }
  // Entry i of saved_ belongs to entry i of kNames, so both must be walked in the same order. As a
  // destructor this also runs when a failed ASSERT leaves the test early.
  ~LocaleEnvironment() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

// Shared base of the locale and channel tests. The localization manager is one instance for the
// whole process, so it is reset before a run is created and again after the test; otherwise one
// case's language could carry into the next.
class LanguageRun : public ::testing::Test {
 protected:
  void TearDown() override { game::LocalizationManager::reset(); }

  // Sets no limit on the run's length: the caller adds until_end or frames. The fixed seed keeps
  // the cases alike apart from their language settings.
  Options road(const char* scene = "health") {
    Options o;
    o.command = Command::Run;
    o.headless = true;
    o.scene = scene;
    o.seed = 1;
    return o;
  }
  // Returns null when creation fails. The check here is EXPECT because ASSERT needs a function
  // returning void, so callers must assert the result before using it.
  std::unique_ptr<HeadlessRun> start(const Options& o) {
    game::LocalizationManager::reset();
    std::string error;
    auto run = HeadlessRun::create(o, error);
    EXPECT_TRUE(run) << error;
    return run;
  }
  // Every table text on screen, checked against the language expected; how many were checked.
  static size_t check_texts(World& world, const std::string& language) {
    const game::LanguageTable& table = game::LocalizationManager::instance().table();
    // Anything other than "en" is compared with the zh texts.
    const game::TextMap& texts = language == "en" ? table.en : table.zh;
    std::vector<game::LocalizedText*> shown;
    world.find_objects_of_type(shown);
    for (game::LocalizedText* t : shown) {
      auto it = texts.find(t->key);
      // A key without an entry in this language has nothing to be compared with, so it is passed
      // over.
      if (it == texts.end()) continue;
      EXPECT_EQ(t->game_object().get_component<Text>()->text, it->second)
          << t->game_object().path();
    }
    return shown.size();
  }
  testing::TempDir dir_;
};

// The later a source stands here, the stronger it is: stored beats lang and pinned beats both. A
// null leaves that source out. For example, {"en_US.UTF-8", "en", "zh", "zh"} has an English
// locale and stored choice, yet expects zh because of the pin.
struct LocaleCase {
  const char* lang;  // LANG; nullptr: no locale set
  const char* stored;
  const char* pinned;
  const char* language;
};

class LocaleRoad : public LanguageRun, public ::testing::WithParamInterface<LocaleCase> {};

// The autopilot walks the whole road; the menu and the mission show the expected language.
TEST_P(LocaleRoad, TheWholeRoadSpeaksTheLanguage) {
  const LocaleCase& c = GetParam();
  // Must come before start(), so that the run sees these variables. Being declared first, it is
  // also destroyed after the run.
  LocaleEnvironment env(c.lang);
  Options o = road();
  o.autoplay = true;
  o.until_end = true;
  if (c.pinned) o.lang = c.pinned;
  // Without a stored choice no prefs file is passed, which stands for a fresh install. With "en"
  // the file reads {"lang": {"string": "en"}}.
  if (c.stored)
    o.prefs_in =
        dir_.write("prefs.json", std::string(R"({"lang": {"string": ")") + c.stored + R"("}})")
            .string();
  auto run = start(o);
  ASSERT_TRUE(run);
  World& world = run->session().world();
  size_t menu_texts = 0, mission_texts = 0;
  int menu_frames = 0, mission_frames = 0;
  while (run->step()) {
    // A scene's texts take theirs at its first frame.
    const std::string& scene = world.system<SceneManager>().active_scene_name();
    // The counter moves only while its scene is active, and the comparison holds once, on the
    // second frame seen there.
    if (scene == "main_menu" && ++menu_frames == 2) menu_texts = check_texts(world, c.language);
    if (scene == "1" && ++mission_frames == 2) mission_texts = check_texts(world, c.language);
  }
  EXPECT_EQ(run->summary().stopped_by, "end");
  // The counts stay 0 if a scene was never reached, so these lines also prove that the checks
  // above took place.
  EXPECT_GT(menu_texts, 10u);
  EXPECT_GT(mission_texts, 10u);
  check_texts(world, c.language);
  // The language in use ends up in the store whichever source it came from: the case with "en"
  // stored and "zh" pinned finishes with "zh". The "-" fallback matches no language, so a missing
  // key fails.
  EXPECT_EQ(run->session().store().get_string("lang", "-"), c.language);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleRoad,
                         ::testing::Values(LocaleCase{"en_US.UTF-8", nullptr, nullptr, "en"},
                                           LocaleCase{"zh_CN.UTF-8", nullptr, nullptr, "zh"},
                                           LocaleCase{nullptr, nullptr, nullptr, "en"},
                                           LocaleCase{"zh_CN.UTF-8", "en", nullptr, "en"},
                                           LocaleCase{"en_US.UTF-8", "zh", nullptr, "zh"},
                                           LocaleCase{"en_US.UTF-8", "en", "zh", "zh"}),
                         [](const auto& test_case) {
                           // GoogleTest allows only letters, digits and underscores here, so
                           // substr drops ".UTF-8". The suffixes keep names unique, as in
                           // en_US_stored_en_pinned_zh.
                           const LocaleCase& c = test_case.param;
                           std::string name =
                               c.lang ? std::string(c.lang).substr(0, 5) : "no_locale";
                           if (c.stored) name += std::string("_stored_") + c.stored;
                           if (c.pinned) name += std::string("_pinned_") + c.pinned;
                           return name;
                         });

// A null flag or host_config leaves that source out. With both given the flag wins: "hw" over a
// file saying "overseas" reports "hw" and so expects zh.
struct ChannelCase {
  const char* name;
  const char* flag;         // --channel
  const char* host_config;  // the host's settings file, JSON
  const char* channel;      // what the host reports
  const char* language;
};

class ChannelRun : public LanguageRun, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelRun, TheChannelComesFromTheFlagOrTheHostsFile) {
  const ChannelCase& c = GetParam();
  LogCapture log;
  Options o = road();
  o.platform = "android";
  o.frames = 5;
  if (c.flag) o.channel = c.flag;
  if (c.host_config) o.host_config = dir_.write("host.json", c.host_config).string();
  auto run = start(o);
  ASSERT_TRUE(run);
  run->run();
  // Stops the test here, because the next line dereferences the host.
  ASSERT_NE(run->session().host(), nullptr);
  EXPECT_EQ(run->session().host()->settings().channel, c.channel);
  EXPECT_EQ(run->session().store().get_string("lang", "-"), c.language);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelRun,
    ::testing::Values(ChannelCase{"default", nullptr, nullptr, "none", "zh"},
                      ChannelCase{"flag", "overseas", nullptr, "overseas", "en"},
                      ChannelCase{"file", nullptr, R"({"channel": "overseas"})", "overseas", "en"},
                      ChannelCase{"flag_over_file", "hw", R"({"channel": "overseas"})", "hw",
                                  "zh"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The channel is a number where a string belongs. create is called directly because start() would
// itself record a failure on the null result expected here.
TEST_F(LanguageRun, ABrokenHostFileStopsTheRunNamingTheFile) {
  Options o = road();
  o.platform = "android";
  o.frames = 1;
  o.host_config = dir_.write("host.json", R"({"channel": 7})").string();
  std::string error;
  EXPECT_FALSE(HeadlessRun::create(o, error));
  EXPECT_NE(error.find("host.json"), std::string::npos) << error;
  EXPECT_NE(error.find("channel"), std::string::npos) << error;
}

}  // namespace
}  // namespace corvane::app
