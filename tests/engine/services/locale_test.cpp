// The locale that names the language of messages, read in POSIX order, and which locales are
// Chinese.
#include "engine/services/locale.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane {
namespace {

// One made-up environment and the locale it should yield; an empty locale means that no variable
// named one.
struct LocaleCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::string locale;
};

class SystemLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLocale, TakesTheFirstSetOfLcAllLcMessagesAndLang) {
  const auto& env = GetParam().env;
  // Replaces the process environment, so the result does not depend on the machine. A missing
  // variable gives nullopt, distinct from one set to an empty string.
  const EnvironmentReader read = [&env](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(system_locale(read), GetParam().locale);
}

// In the last case the reader returns "" for LC_ALL and nullopt for LC_MESSAGES; both are passed
// over and LANG supplies "zh_CN".
INSTANTIATE_TEST_SUITE_P(
    Env, SystemLocale,
    ::testing::Values(
        LocaleCase{"nothing_set", {}, ""},
        LocaleCase{"lang_only", {{"LANG", "zh_CN.UTF-8"}}, "zh_CN.UTF-8"},
        LocaleCase{"messages_over_lang",
                   {{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}},
                   "en_GB.UTF-8"},
        LocaleCase{"all_over_everything",
                   {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "en_GB"}, {"LC_ALL", "zh_TW"}},
                   "zh_TW"},
        LocaleCase{"empty_counts_as_unset", {{"LC_ALL", ""}, {"LANG", "zh_CN"}}, "zh_CN"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(ChineseLocale, IsZhAloneOrWithTerritoryCodesetOrModifier) {
  struct Case {
    const char* locale;
    bool chinese;
  };
  // After "zh" in either letter case, the name must end or go on with '_', '-', '.' or '@'. So
  // "ZH_tw" passes, "zhx_CN" fails on its third letter, and "z" is too short.
  const Case cases[] = {{"zh", true},           {"zh_CN.UTF-8", true}, {"ZH_tw", true},
                        {"zh-HK", true},        {"zh.GB18030", true},  {"zh@pinyin", true},
                        {"en_US.UTF-8", false}, {"C.UTF-8", false},    {"C", false},
                        {"POSIX", false},       {"", false},           {"z", false},
                        {"zhx_CN", false},      {"fr_FR", false}};
  for (const Case& c : cases) EXPECT_EQ(chinese_locale(c.locale), c.chinese) << c.locale;
}

}  // namespace
}  // namespace corvane
