// Every registered component is either placed by a shipped scene or template, or listed in
// content/README.md with the reason it exists. A component built and left in no scene is a
// feature the player never meets; the list keeps that a decision.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/registry.h"
#include "engine/scenes/content_root.h"

namespace corvane {
namespace {

// Compares the components built into the program with the ones the shipped JSON places and the
// ones the README explains, and checks that buttons with the video picture ask for a video. Both
// checks walk the JSON recursively, so an object is found at whatever depth it is nested. The
// first gathers names into sets and compares them both ways: a registered component must be placed
// or listed, and a listed one must be registered and not placed.
void collect_types(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
      for (const auto& c : *it)
        if (c.is_object() && c.contains("type") && c["type"].is_string())
          out.insert(c["type"].get<std::string>());
    }
    // Goes into every value, whatever its key, so children and objects nested inside a component's
    // own fields are searched too.
    for (const auto& [key, value] : node.items()) collect_types(value, out);
  } else if (node.is_array()) {
    for (const auto& value : node) collect_types(value, out);
  }
}

// Reads the JSON files directly inside the two folders; subfolders are not entered.
std::set<std::string> placed_types(const std::filesystem::path& root) {
  std::set<std::string> placed;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      const auto doc = nlohmann::json::parse(in, nullptr, false);
      // A file that does not parse fails the test but does not stop the walk: a discarded document
      // is neither object nor array, so it adds nothing.
      EXPECT_FALSE(doc.is_discarded()) << entry.path();
      collect_types(doc, placed);
    }
  }
  return placed;
}

// The README's list: lines "- `type`, `type`: why", under the heading that names the list.
std::map<std::string, std::string> listed_types(const std::filesystem::path& readme) {
  std::ifstream in(readme);
  std::map<std::string, std::string> listed;
  std::string line;
  bool in_list = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      // Any other second-level heading ends the list, so bullets elsewhere in the README are not
      // taken for components.
      in_list = line == "## Components no scene places";
      continue;
    }
    if (!in_list || line.rfind("- `", 0) != 0) continue;
    // The backtick before the colon marks the end of the names, so a colon inside the reason does
    // no harm. In "- `a`, `b`: why" it is found at 9, the names are cut from 2 on and the reason
    // starts at 12.
    const size_t colon = line.find("`: ");
    const std::string names = line.substr(2, colon == std::string::npos ? line.size() : colon + 1);
    const std::string why = colon == std::string::npos ? "" : line.substr(colon + 3);
    // Steps from one opening backtick to the next by skipping the closing one between them. Here a
    // and b both get the reason "why".
    for (size_t open = names.find('`'); open != std::string::npos;
         open = names.find('`', names.find('`', open + 1) + 1)) {
      const size_t close = names.find('`', open + 1);
      if (close == std::string::npos) break;
      // A line without a colon stores an empty reason, which the test reports.
      listed[names.substr(open + 1, close - open - 1)] = why;
    }
  }
  return listed;
}

TEST(ComponentUse, EveryComponentIsPlacedOrListedWithItsReason) {
  const std::filesystem::path root = content_root();
  const std::set<std::string> placed = placed_types(root);
  const auto listed = listed_types(root / "README.md");
  // With an empty set here or below, a wrong path or an unfilled registry would give misleading
  // failures or a pass that checked nothing.
  ASSERT_FALSE(placed.empty());
  std::set<std::string> registered;
  for (const ComponentType* type : Registry::instance().types())
    registered.insert(std::string(type->name));
  ASSERT_FALSE(registered.empty());

  for (const std::string& name : registered) {
    if (placed.count(name)) continue;
    auto it = listed.find(name);
    EXPECT_NE(it, listed.end()) << name
                                << " is placed by no scene or template: place it where the game "
                                   "uses it, delete it, or list it in content/README.md with why";
    if (it != listed.end()) {
      EXPECT_FALSE(it->second.empty()) << name << " is listed without a reason";
    }
  }
  // The list stays short and true: nothing placed or gone stays on it.
  for (const auto& [name, why] : listed) {
    // A listed name fails here when its component is renamed or deleted, and below when a scene
    // starts to use it, so the README has to change along with either.
    EXPECT_TRUE(registered.count(name)) << name << " is listed but no longer built";
    EXPECT_FALSE(placed.count(name)) << name << " is listed but a scene or template places it";
  }
}

// The video picture promises a rewarded video: every button wearing it asks for one.
void check_video_buttons(const nlohmann::json& node, const std::string& file, int& seen) {
  static const std::set<std::string> kAsksForAVideo = {
      "AddCoins",   "levelAddForAD",       "freeBuyWeapon", "freeUpgrade",         "OnClickMide",
      "OnClickAir", "OnClickInGameUnlock", "rewardRestart", "double_coins_pressed"};
  if (node.is_object()) {
    // Reset for every object: the picture and the operations must sit on the same object, not on a
    // parent and its child.
    bool video_picture = false;
    std::vector<std::string> operations;
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
      for (const auto& c : *it) {
        if (!c.is_object()) continue;
        if (c.value("type", "") == "Image" && c.value("sprite", "") == "ui_button_video")
          video_picture = true;
        if (c.value("type", "") == "Button" && c.contains("on_click"))
          for (const auto& b : c["on_click"]) operations.push_back(b.value("operation", ""));
      }
    }
    // A picture with no button operation on its object is decoration and is not counted.
    if (video_picture && !operations.empty()) {
      ++seen;
      bool asks = false;
      // One asking operation is enough; the button may do other things as well.
      for (const auto& op : operations) asks = asks || kAsksForAVideo.count(op) > 0;
      EXPECT_TRUE(asks) << file << ": " << node.value("name", "?")
                        << " shows the video picture but plays no video";
    }
    for (const auto& [key, value] : node.items()) check_video_buttons(value, file, seen);
  } else if (node.is_array()) {
    for (const auto& value : node) check_video_buttons(value, file, seen);
  }
}

TEST(ComponentUse, OnlyButtonsThatPlayAVideoShowTheVideoPicture) {
  // Carried through both scenes by reference, so it is the total of the two.
  int seen = 0;
  for (const char* scene : {"main_menu", "1"}) {
    std::ifstream in(content_root() / "scenes" / (std::string(scene) + ".json"));
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << scene;
    check_video_buttons(doc, scene, seen);
  }
  // If the picture or a JSON key were renamed, no button would match and the checks would pass
  // unseen; the count catches that.
  EXPECT_GT(seen, 10);
}

}  // namespace
}  // namespace corvane
