// The generated sounds and the content that names them agree: every effect, music bed and voice
// line the generator makes is heard somewhere, and every clip a scene or template names is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/scenes/content_root.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

json read(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

bool is_clip_name(const std::string& s) {
  return s.rfind("sfx/", 0) == 0 || s.rfind("music/", 0) == 0 || s.rfind("voice/", 0) == 0;
}

void collect_clip_names(const json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    if (is_clip_name(j.get<std::string>())) out.insert(j.get<std::string>());
  } else if (j.is_structured()) {
    for (const auto& v : j) collect_clip_names(v, out);
  }
}

class SoundUse : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path root = content_root();
    const json sounds = read(root / "audio/recipes/sounds.json");
    const json voice = read(root / "audio/recipes/voice.json");
    ASSERT_TRUE(sounds.is_object() && voice.is_object());
    for (const auto& [name, recipe] : sounds.at("sounds").items()) made.insert(name);
    for (const auto& [name, line] : voice.at("lines").items()) made.insert(name);
    for (const char* folder : {"scenes", "templates"})
      for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (entry.path().extension() != ".json") continue;
        const json j = read(entry.path());
        ASSERT_FALSE(j.is_discarded()) << entry.path();
        collect_clip_names(j, named);
      }
    // A hand-made clip under content/audio also provides its name.
    for (const auto& entry : fs::recursive_directory_iterator(root / "audio"))
      if (entry.path().extension() == ".wav")
        made.insert(fs::relative(entry.path(), root / "audio").replace_extension().string());
    ASSERT_GT(made.size(), 20u);
    ASSERT_GT(named.size(), 20u);
  }
  std::set<std::string> made, named;
};

TEST_F(SoundUse, EveryGeneratedSoundIsNamedByContent) {
  for (const auto& name : made) EXPECT_TRUE(named.count(name)) << name << " is made but never used";
}

TEST_F(SoundUse, EveryClipContentNamesIsMade) {
  for (const auto& name : named) EXPECT_TRUE(made.count(name)) << name << " is named but not made";
}

}  // namespace
}  // namespace corvane
