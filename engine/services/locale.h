#pragma once
// The user's locale as the environment names it, for choosing a language on a desktop.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Reads an environment variable; nullopt when unset. The default reads the process environment.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// The locale that names the language of messages: the first non-empty of LC_ALL, LC_MESSAGES
// and LANG, as POSIX orders them; empty when none is set.
std::string system_locale(const EnvironmentReader& read = {});

// True for a Chinese locale ("zh", "zh_CN.UTF-8", "zh-TW"), any case.
bool chinese_locale(std::string_view locale);

}  // namespace corvane
