// Every #include of the tree against the engine's layer table, and the table in engine/README.md
// against the one the build links by.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "include_rules.h"
#include "layer_table.h"

namespace corvane::layering {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = CORVANE_TREE_ROOT;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

LayerTable readme_table() {
  std::string error;
  auto table = parse_readme_table(read_text(kRoot / "engine/README.md"), error);
  if (!table) ADD_FAILURE() << error;
  return table.value_or(LayerTable{});
}

std::string tree_path(const fs::path& path) { return path.lexically_relative(kRoot).generic_string(); }

// Where a quoted include lands: beside the file, then from the root, then (tests and bench) from
// tests/. An include naming one of our parts is taken at its word even when no such file exists.
std::string resolve_quoted(const std::string& file, const std::string& name) {
  std::vector<fs::path> bases = {(kRoot / file).parent_path(), kRoot};
  if (file.starts_with("tests/") || file.starts_with("bench/")) bases.push_back(kRoot / "tests");
  for (const auto& base : bases) {
    const fs::path candidate = (base / name).lexically_normal();
    if (fs::is_regular_file(candidate)) return tree_path(candidate);
  }
  for (const char* part : {"engine/", "game/", "app/", "tests/"}) {
    if (name.starts_with(part)) return name;
  }
  return {};
}

struct IncludeLine {
  IncludeForm form;
  std::string name;
};

// `#include "name"` or `#include <name>`, spaces allowed around the '#'.
std::optional<IncludeLine> read_include(std::string_view line) {
  auto skip_spaces = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_spaces();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skip_spaces();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skip_spaces();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const IncludeForm form = line.front() == '<' ? IncludeForm::Angled : IncludeForm::Quoted;
  const auto end = line.find(form == IncludeForm::Angled ? '>' : '"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return IncludeLine{form, std::string(line.substr(1, end - 1))};
}

struct Scan {
  std::vector<std::string> files;
  std::vector<std::string> faults;  // "file:line: fault"
};

Scan scan_tree(const LayerTable& table) {
  Scan scan;
  for (const char* folder : {"engine", "game", "app", "tests", "bench", "tools"}) {
    if (!fs::is_directory(kRoot / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc")) {
        scan.files.push_back(tree_path(entry.path()));
      }
    }
  }
  std::ranges::sort(scan.files);
  for (const auto& file : scan.files) {
    std::istringstream in(read_text(kRoot / file));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto include = read_include(line);
      if (!include) continue;
      const std::string target =
          include->form == IncludeForm::Angled ? include->name : resolve_quoted(file, include->name);
      if (target.empty()) continue;
      const std::string fault = include_fault(table, file, target, include->form);
      if (!fault.empty()) scan.faults.push_back(file + ":" + std::to_string(number) + ": " + fault);
    }
  }
  return scan;
}

TEST(Layering, EveryIncludeKeepsToTheTable) {
  const Scan scan = scan_tree(readme_table());
  // The scan must have read the tree, or it proves nothing.
  ASSERT_NE(std::ranges::find(scan.files, "engine/runtime/world.h"), scan.files.end())
      << "no sources found under " << kRoot;
  std::string report;
  for (const auto& fault : scan.faults) report += "\n  " + fault;
  EXPECT_TRUE(scan.faults.empty()) << "includes that cross a layer:" << report;
}

TEST(Layering, ReadmeTableIsTheBuildsTable) {
  const LayerTable readme = readme_table();
  const LayerTable build = parse_build_table(read_text(CORVANE_ENGINE_LAYERS_FILE));
  ASSERT_FALSE(build.uses.empty()) << "no table in " << CORVANE_ENGINE_LAYERS_FILE;
  for (const auto& [module, uses] : build.uses) {
    ASSERT_TRUE(readme.has_module(module)) << "engine/README.md, Layers, lacks module " << module;
    auto listed = readme.uses.at(module);
    auto linked = uses;
    std::ranges::sort(listed);
    std::ranges::sort(linked);
    EXPECT_EQ(listed, linked) << "engine/" << module
                              << ": README and engine/" << module << "/CMakeLists.txt differ";
  }
  for (const auto& [module, uses] : readme.uses) {
    EXPECT_TRUE(build.has_module(module)) << "engine/README.md names " << module
                                          << ", which the build does not declare";
  }
  ASSERT_TRUE(readme.has_module("runtime"));
  EXPECT_TRUE(readme.uses.at("runtime").empty()) << "runtime uses no other module";
}

// The rules, on a small table of their own.
struct RuleCase {
  const char* name;
  const char* file;
  const char* target;
  IncludeForm form;
  const char* fault;  // a part of the fault, or nullptr when the include is allowed
};

// Keeps ctest's listing readable instead of a dump of the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class IncludeRules : public ::testing::TestWithParam<RuleCase> {
 protected:
  static LayerTable table() {
    LayerTable t;
    t.uses = {{"runtime", {}}, {"physics", {"runtime"}}, {"navigation", {"runtime", "physics"}},
              {"render", {"runtime", "navigation"}}, {"ui", {"runtime"}}};
    t.library_headers = {{"physics", {"bt*"}}, {"render", {"SDL.h", "epoxy/*"}}, {"ui", {"SDL.h"}}};
    return t;
  }
};

constexpr auto Q = IncludeForm::Quoted;
constexpr auto A = IncludeForm::Angled;

TEST_P(IncludeRules, JudgeOneInclude) {
  const RuleCase& c = GetParam();
  const std::string fault = include_fault(table(), c.file, c.target, c.form);
  if (c.fault == nullptr) {
    EXPECT_EQ(fault, "");
  } else {
    EXPECT_NE(fault.find(c.fault), std::string::npos) << "fault: '" << fault << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRules,
    ::testing::Values(
        RuleCase{"own_module", "engine/physics/body.cpp", "engine/physics/physics_impl.h", Q, nullptr},
        RuleCase{"allowed_module", "engine/navigation/mesh.h", "engine/physics/types.h", Q, nullptr},
        RuleCase{"runtime_uses_none", "engine/runtime/world.cpp", "engine/physics/types.h", Q,
                 "engine/runtime may not use engine/physics"},
        RuleCase{"upward", "engine/physics/body.cpp", "engine/render/camera.h", Q,
                 "engine/physics may not use engine/render"},
        RuleCase{"not_transitive", "engine/render/camera.cpp", "engine/physics/types.h", Q,
                 "engine/render may not use engine/physics"},
        RuleCase{"unknown_module", "engine/runtime/world.cpp", "engine/physic/types.h", Q,
                 "engine/physic is no module"},
        RuleCase{"engine_includes_game", "engine/runtime/world.cpp", "game/core/prefs.h", Q,
                 "engine/runtime may not include game/"},
        RuleCase{"engine_includes_app", "engine/ui/gui.cpp", "app/options.h", Q,
                 "engine/ui may not include app/"},
        RuleCase{"engine_includes_tests", "engine/ui/gui.cpp", "tests/support/test_world.h", Q,
                 "may not include tests/"},
        RuleCase{"game_public_header", "game/weapons/gun.cpp", "engine/physics/types.h", Q, nullptr},
        RuleCase{"game_private_header", "game/weapons/gun.cpp", "engine/physics/physics_impl.h", Q,
                 "private to engine/physics"},
        RuleCase{"module_private_header", "engine/navigation/mesh.cpp", "engine/physics/physics_impl.h",
                 Q, "private to engine/physics"},
        RuleCase{"game_includes_app", "game/core/prefs.cpp", "app/options.h", Q,
                 "game may not include app/"},
        RuleCase{"app_includes_game", "app/runner.cpp", "game/core/prefs.h", Q, nullptr},
        RuleCase{"tests_include_all", "tests/app/mission_test.cpp", "app/runner.h", Q, nullptr},
        RuleCase{"tools_include_game", "tools/gen/gen.cpp", "game/core/prefs.h", Q,
                 "tools may not include game/"},
        RuleCase{"standard_header", "game/weapons/gun.cpp", "vector", A, nullptr},
        RuleCase{"game_library_header", "game/weapons/gun.cpp", "SDL.h", A,
                 "<SDL.h> is a library header of engine/render, engine/ui; game may not include it"},
        RuleCase{"foreign_library_header", "engine/navigation/mesh.cpp", "btBulletDynamicsCommon.h", A,
                 "library header of engine/physics; engine/navigation may not"},
        RuleCase{"library_in_public_header", "engine/physics/body.h", "btBulletDynamicsCommon.h", A,
                 "in a public header of engine/physics"},
        RuleCase{"library_in_impl_header", "engine/physics/physics_impl.h", "btBulletDynamicsCommon.h",
                 A, nullptr},
        RuleCase{"library_by_folder", "engine/render/gl.cpp", "epoxy/gl.h", A, nullptr},
        RuleCase{"tests_library_header", "tests/engine/store/store_test.cpp", "SDL.h", A, nullptr}),
    [](const ::testing::TestParamInfo<RuleCase>& test_case) { return std::string(test_case.param.name); });

TEST(LayerTableText, ReadsTheReadmeForm) {
  const std::string markdown =
      "# engine\n\n## Layers\n\n"
      "| module | may use | library headers |\n|---|---|---|\n"
      "| `runtime` | — | — |\n"
      "| `render` | `runtime`, `ui` | `SDL.h`, `epoxy/*` |\n\n"
      "## Next\n| `ignored` | x | y |\n";
  std::string error;
  const auto table = parse_readme_table(markdown, error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->uses.size(), 2u);
  EXPECT_TRUE(table->uses.at("runtime").empty());
  EXPECT_EQ(table->uses.at("render"), (std::vector<std::string>{"runtime", "ui"}));
  EXPECT_EQ(table->library_headers.at("render"), (std::vector<std::string>{"SDL.h", "epoxy/*"}));

  EXPECT_FALSE(parse_readme_table("## Layers\n| a | b |\n|---|---|\n| `x` | y |\n", error));
  EXPECT_NE(error.find("has 2 columns, expected 3"), std::string::npos) << error;
  EXPECT_FALSE(parse_readme_table("# engine\n", error));
  EXPECT_NE(error.find("no table"), std::string::npos) << error;
}

}  // namespace
}  // namespace corvane::layering
