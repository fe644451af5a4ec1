// Every #include of the tree against the layer tables of engine/, game/ and app/, the tables
// against the folders they describe, and engine/README.md's table against the one the build
// links by.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "include_rules.h"
#include "layer_table.h"

namespace corvane::layering {
namespace {

namespace fs = std::filesystem;

// Checks that the tree's includes respect its layers, in two halves. The tree tests read the
// README tables, list the source files, resolve each include to a path from the root and pass it
// to include_fault, gathering the faults into one report; they also hold the tables against the
// real folders and the build's own table. The parameterised tests feed the same judging and
// parsing functions small tables and markdown written here, so a broken rule shows up apart from a
// broken tree. The tests share no mutable state: each reads or builds its tables afresh and can
// run alone.
const fs::path kRoot = CORVANE_TREE_ROOT;

// A file that cannot be opened gives an empty string rather than an error, so callers see it as
// text without a table and report it from there.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parsing trouble is recorded with ADD_FAILURE, which, unlike an ASSERT, may be used in a function
// that returns a value. The caller then gets an empty table and runs on, already marked as failed.
LayerTable readme_table() {
  std::string error;
  auto table = parse_readme_table(read_text(kRoot / "engine/README.md"), error);
  if (!table) ADD_FAILURE() << error;
  return table.value_or(LayerTable{});
}

// The folders directly under a part of the tree, sorted.
std::vector<std::string> folders_of(const char* part) {
  std::vector<std::string> out;
  // directory_iterator throws on a path that is no directory, so an absent part has to leave here
  // with an empty list.
  if (!fs::is_directory(kRoot / part)) return out;
  for (const auto& entry : fs::directory_iterator(kRoot / part))
    if (entry.is_directory()) out.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting keeps the faults in the same order on every machine.
  std::ranges::sort(out);
  return out;
}

// The table of game/README.md or app/README.md. app/ may have none while it has no folders;
// the folder check reports it once it has.
LayerTable folder_table(const char* part) {
  const std::string readme = std::string(part) + "/README.md";
  const std::string markdown = read_text(kRoot / readme);
  // The exemption is for app alone. A game README without the section goes on to the parser and
  // fails the test with its error.
  if (!has_layers_section(markdown) && std::string_view(part) == "app") return {};
  std::string error;
  // These tables have two columns, the folder and what it may use; the engine's form has a third
  // for library headers.
  auto table = parse_readme_table(markdown, readme, 2, error);
  if (!table) ADD_FAILURE() << error;
  return table.value_or(LayerTable{});
}

// The order of the braces must match the order of the members of LayerTables: engine, game, app.
// Swapped entries would still compile, since all three have the same type.
LayerTables readme_tables() {
  return {readme_table(), folder_table("game"), folder_table("app")};
}

// Works on the text of the path without touching the disk, and gives forward slashes on every
// platform, which the prefix checks such as "tests/" depend on.
std::string tree_path(const fs::path& path) {
  return path.lexically_relative(kRoot).generic_string();
}

// Where a quoted include lands: beside the file, then from the root, then (tests and bench) from
// tests/. An include naming one of our parts is taken at its word even when no such file exists.
std::string resolve_quoted(const std::string& file, const std::string& name) {
  // The order of the bases is their precedence, as the first one holding a regular file wins.
  std::vector<fs::path> bases = {(kRoot / file).parent_path(), kRoot};
  // For example, tests/support/alloc_counter.cpp includes "support/alloc_counter.h": it exists
  // neither beside that file nor under the root, and is found as tests/support/alloc_counter.h.
  if (file.starts_with("tests/") || file.starts_with("bench/")) bases.push_back(kRoot / "tests");
  for (const auto& base : bases) {
    // Normalising removes "..", so "../runtime/world.h" in engine/physics/body.cpp becomes
    // engine/runtime/world.h. Left as written, the path would still begin with engine/physics and
    // could be taken for that module.
    const fs::path candidate = (base / name).lexically_normal();
    if (fs::is_regular_file(candidate)) return tree_path(candidate);
  }
  // Keeping such a name lets a misspelt module, say "engine/physic/types.h", reach include_fault
  // and be reported instead of dropping out of the check.
  for (const char* part : {"engine/", "game/", "app/", "tests/"}) {
    if (name.starts_with(part)) return name;
  }
  // An empty result means the include belongs to none of the parts; scan_tree passes over it.
  return {};
}

// The form travels with the name because the two are treated differently: a quoted name is
// resolved to a tree path, an angled one is judged as written. The name excludes its delimiters.
struct IncludeLine {
  IncludeForm form;
  std::string name;
};

// `#include "name"` or `#include <name>`, spaces allowed around the '#'.
std::optional<IncludeLine> read_include(std::string_view line) {
  // The view is a by-value parameter, so the lambda and the remove_prefix calls eat the line from
  // the front without changing the caller's string. There is no preprocessing: an include in an
  // inactive #if branch is judged like any other.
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
  // This also turns away "#include_next", whose next character here is '_', and includes that name
  // a macro.
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const IncludeForm form = line.front() == '<' ? IncludeForm::Angled : IncludeForm::Quoted;
  // The search starts at 1 to step over the opening delimiter. For "a.h" in quotes the closing one
  // is at 4, and substr(1, 3) gives a.h.
  const auto end = line.find(form == IncludeForm::Angled ? '>' : '"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return IncludeLine{form, std::string(line.substr(1, end - 1))};
}

// What one walk of the tree found. Files are sorted paths from the root; faults follow that order
// and, within a file, the order of the lines.
struct Scan {
  std::vector<std::string> files;
  std::vector<std::string> faults;  // "file:line: fault"
};

Scan scan_tree(const LayerTables& tables) {
  Scan scan;
  for (const char* folder : {"engine", "game", "app", "tests", "bench", "tools"}) {
    // The recursive iterator would throw on an absent folder, so a part that does not exist is
    // skipped.
    if (!fs::is_directory(kRoot / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() &&
          (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc")) {
        scan.files.push_back(tree_path(entry.path()));
      }
    }
  }
  // Sorting before the files are read fixes the order of the faults, which are appended as the
  // scan goes.
  std::ranges::sort(scan.files);
  for (const auto& file : scan.files) {
    std::istringstream in(read_text(kRoot / file));
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto include = read_include(line);
      if (!include) continue;
      const std::string target = include->form == IncludeForm::Angled
                                     ? include->name
                                     : resolve_quoted(file, include->name);
      if (target.empty()) continue;
      const std::string fault = include_fault(tables, file, target, include->form);
      if (!fault.empty()) scan.faults.push_back(file + ":" + std::to_string(number) + ": " + fault);
    }
  }
  return scan;
}

TEST(Layering, EveryIncludeKeepsToTheTable) {
  const Scan scan = scan_tree(readme_tables());
  // The scan must have read the tree, or it proves nothing.
  for (const char* file : {"engine/runtime/world.h", "game/mission/mission_hud.h"}) {
    ASSERT_NE(std::ranges::find(scan.files, file), scan.files.end())
        << "no " << file << " found under " << kRoot;
  }
  // All faults go into one message, so a single run shows every include to mend and not just the
  // first.
  std::string report;
  for (const auto& fault : scan.faults) report += "\n  " + fault;
  EXPECT_TRUE(scan.faults.empty()) << "includes that cross a layer:" << report;
}

// Every folder of game/ and app/ has a row, every row a folder, and no table has a cycle.
TEST(Layering, TablesCoverTheirFolders) {
  const LayerTables tables = readme_tables();
  // The engine's table is checked here for its inner faults; its modules are compared with the
  // build in ReadmeTableIsTheBuildsTable.
  std::vector<std::string> faults = table_faults(tables.engine, "engine/README.md");
  for (const char* part : {"game", "app"}) {
    // The string_view matters: comparing two const char* with == would compare addresses, not
    // text.
    const LayerTable& table = std::string_view(part) == "game" ? tables.game : tables.app;
    const std::string readme = std::string(part) + "/README.md";
    const auto folders = folders_of(part);
    // An empty table gets one fault for the whole part. The loop below tests for a filled table,
    // so the same cause is not repeated for each folder.
    if (table.uses.empty() && !folders.empty()) {
      faults.push_back(readme + " has no table under '## Layers', but " + part + "/ has folders");
    }
    for (const auto& folder : folders) {
      if (!table.uses.empty() && !table.has_module(folder))
        faults.push_back(readme + ", Layers: no row for " + part + "/" + folder);
    }
    // The opposite direction: a row left behind after its folder was renamed or removed.
    for (const auto& [folder, uses] : table.uses) {
      if (std::ranges::find(folders, folder) == folders.end())
        faults.push_back(readme + ", Layers: a row for " + folder + ", which " + part +
                         "/ does not have");
    }
    for (auto& fault : table_faults(table, readme)) faults.push_back(std::move(fault));
  }
  // Being fatal, this ends the test before the collected faults are printed when the core row is
  // absent.
  ASSERT_TRUE(tables.game.has_module("core")) << "game/README.md's table lacks game/core";
  std::string report;
  for (const auto& fault : faults) report += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << "layer tables that do not fit the tree:" << report;
}

TEST(Layering, ReadmeTableIsTheBuildsTable) {
  const LayerTable readme = readme_table();
  const LayerTable build = parse_build_table(read_text(CORVANE_ENGINE_LAYERS_FILE));
  // Without this an unreadable or unrecognised build file would give an empty table, and the loop
  // below would pass by comparing nothing.
  ASSERT_FALSE(build.uses.empty()) << "no table in " << CORVANE_ENGINE_LAYERS_FILE;
  for (const auto& [module, uses] : build.uses) {
    // Must be fatal, because at() on the next line throws for an absent module.
    ASSERT_TRUE(readme.has_module(module)) << "engine/README.md, Layers, lacks module " << module;
    // Both lists are copied and sorted, so the README may name modules in a different order from
    // the build.
    auto listed = readme.uses.at(module);
    auto linked = uses;
    std::ranges::sort(listed);
    std::ranges::sort(linked);
    EXPECT_EQ(listed, linked) << "engine/" << module << ": README and engine/" << module
                              << "/CMakeLists.txt differ";
  }
  // The loop above covers modules known to the build; this one catches README rows the build has
  // no module for.
  for (const auto& [module, uses] : readme.uses) {
    EXPECT_TRUE(build.has_module(module))
        << "engine/README.md names " << module << ", which the build does not declare";
  }
  ASSERT_TRUE(readme.has_module("runtime"));
  EXPECT_TRUE(readme.uses.at("runtime").empty()) << "runtime uses no other module";
}

// The rules, on a small table of their own.
struct RuleCase {
  // Also becomes the end of the test's name, so it must be unique in the suite and made of
  // letters, digits and underscores.
  const char* name;
  const char* file;
  const char* target;
  IncludeForm form;
  const char* fault;  // a part of the fault, or nullptr when the include is allowed
};

// Keeps ctest's listing readable instead of a dump of the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << c.name;
}

class IncludeRules : public ::testing::TestWithParam<RuleCase> {
 protected:
  // A made-up table whose gaps carry the cases. Render may use navigation and navigation may use
  // physics, but render does not list physics, so "not_transitive" expects a fault. Enemies,
  // mission and core repeat the pattern in game. SDL.h belongs to two modules, so its message has
  // to name both.
  static LayerTables tables() {
    LayerTables t;
    t.engine.uses = {{"runtime", {}},
                     {"physics", {"runtime"}},
                     {"navigation", {"runtime", "physics"}},
                     {"render", {"runtime", "navigation"}},
                     {"ui", {"runtime"}}};
    t.engine.library_headers = {
        {"physics", {"bt*"}}, {"render", {"SDL.h", "epoxy/*"}}, {"ui", {"SDL.h"}}};
    // There is no row for weapons, yet gun.cpp appears in several cases: its targets are engine
    // and library headers, for which the cases expect no complaint about the folder. A row matters
    // once the target is in another game folder, as in "game_unlisted_source".
    t.game.uses = {{"core", {}},
                   {"services", {"core"}},
                   {"mission", {"core", "services"}},
                   {"enemies", {"mission"}}};
    t.app.uses = {{"cli", {"headless"}}, {"headless", {}}};
    return t;
  }
};

constexpr auto Q = IncludeForm::Quoted;
constexpr auto A = IncludeForm::Angled;

// An allowed include must give an empty string exactly. A forbidden one is matched by part of its
// text, so a row can quote just what sets its rule apart.
TEST_P(IncludeRules, JudgeOneInclude) {
  const RuleCase& c = GetParam();
  const std::string fault = include_fault(tables(), c.file, c.target, c.form);
  if (c.fault == nullptr) {
    EXPECT_EQ(fault, "");
  } else {
    EXPECT_NE(fault.find(c.fault), std::string::npos) << "fault: '" << fault << "'";
  }
}

// Many rows come in pairs that differ in one thing, to pin down the edge of a rule. The same
// Bullet header is refused in body.h but allowed in physics_impl.h, and physics_impl.h itself is
// open to physics but refused to game and navigation. When a rule changes, look for both sides of
// its pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRules,
    ::testing::Values(
        RuleCase{"own_module", "engine/physics/body.cpp", "engine/physics/physics_impl.h", Q,
                 nullptr},
        RuleCase{"allowed_module", "engine/navigation/mesh.h", "engine/physics/types.h", Q,
                 nullptr},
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
        RuleCase{"game_public_header", "game/weapons/gun.cpp", "engine/physics/types.h", Q,
                 nullptr},
        RuleCase{"game_private_header", "game/weapons/gun.cpp", "engine/physics/physics_impl.h", Q,
                 "private to engine/physics"},
        RuleCase{"module_private_header", "engine/navigation/mesh.cpp",
                 "engine/physics/physics_impl.h", Q, "private to engine/physics"},
        RuleCase{"game_includes_app", "game/core/prefs.cpp", "app/options.h", Q,
                 "game may not include app/"},
        RuleCase{"app_includes_game", "app/runner.cpp", "game/core/prefs.h", Q, nullptr},
        RuleCase{"tests_include_all", "tests/app/mission_test.cpp", "app/runner.h", Q, nullptr},
        RuleCase{"tools_include_game", "tools/gen/gen.cpp", "game/core/prefs.h", Q,
                 "tools may not include game/"},
        RuleCase{"standard_header", "game/weapons/gun.cpp", "vector", A, nullptr},
        RuleCase{
            "game_library_header", "game/weapons/gun.cpp", "SDL.h", A,
            "<SDL.h> is a library header of engine/render, engine/ui; game may not include it"},
        RuleCase{"foreign_library_header", "engine/navigation/mesh.cpp", "btBulletDynamicsCommon.h",
                 A, "library header of engine/physics; engine/navigation may not"},
        RuleCase{"library_in_public_header", "engine/physics/body.h", "btBulletDynamicsCommon.h", A,
                 "in a public header of engine/physics"},
        RuleCase{"library_in_impl_header", "engine/physics/physics_impl.h",
                 "btBulletDynamicsCommon.h", A, nullptr},
        RuleCase{"library_by_folder", "engine/render/gl.cpp", "epoxy/gl.h", A, nullptr},
        RuleCase{"tests_library_header", "tests/engine/store/store_test.cpp", "SDL.h", A, nullptr},
        RuleCase{"game_own_folder", "game/mission/mission_hud.cpp", "game/mission/hud_mode.h", Q,
                 nullptr},
        RuleCase{"game_allowed_folder", "game/enemies/wave_spawner.h", "game/mission/mission_hud.h",
                 Q, nullptr},
        RuleCase{"game_upward", "game/mission/mission_manager.cpp", "game/enemies/wave_spawner.h",
                 Q, "game/mission may not use game/enemies (game/README.md, Layers)"},
        RuleCase{"game_not_transitive", "game/enemies/wave_spawner.cpp", "game/core/names.h", Q,
                 "game/enemies may not use game/core"},
        RuleCase{"game_unlisted_target", "game/mission/mission_hud.cpp", "game/extras/gadget.h", Q,
                 "game/extras is no folder of game/README.md, Layers"},
        RuleCase{"game_unlisted_source", "game/extras/gadget.cpp", "game/core/names.h", Q,
                 "game/extras is no folder of game/README.md, Layers"},
        RuleCase{"game_top_file", "game/game.cpp", "game/enemies/wave_spawner.h", Q, nullptr},
        RuleCase{"game_includes_top_file", "game/core/names.h", "game/game.h", Q, nullptr},
        RuleCase{"game_includes_app_folder", "game/core/prefs.cpp", "app/cli/options.h", Q,
                 "game may not include app/"},
        RuleCase{"app_allowed_folder", "app/cli/runner.cpp", "app/headless/session.h", Q, nullptr},
        RuleCase{"app_upward", "app/headless/session.cpp", "app/cli/options.h", Q,
                 "app/headless may not use app/cli (app/README.md, Layers)"},
        RuleCase{"app_unlisted_folder", "app/cli/runner.cpp", "app/sweep/sweep.h", Q,
                 "app/sweep is no folder of app/README.md, Layers"},
        RuleCase{"app_top_file", "app/main.cpp", "app/headless/session.h", Q, nullptr},
        RuleCase{"app_folder_includes_top_file", "app/headless/session.cpp", "app/options.h", Q,
                 nullptr},
        RuleCase{"app_folder_includes_game", "app/headless/session.cpp",
                 "game/mission/mission_hud.h", Q, nullptr},
        RuleCase{"tests_include_any_folder", "tests/game/core/core_test.cpp",
                 "game/enemies/wave_spawner.h", Q, nullptr}),
    [](const ::testing::TestParamInfo<RuleCase>& test_case) {
      return std::string(test_case.param.name);
    });

TEST(LayerTableText, ReadsTheReadmeForm) {
  // The dash cells stand for empty lists. The table under "Next" must not be read, which the count
  // of two rows proves. Render uses ui, which has no row: parsing accepts that, and table_faults
  // is what reports it.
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

  // The same form with a column short must be refused, and so must text with no Layers section.
  EXPECT_FALSE(parse_readme_table("## Layers\n| a | b |\n|---|---|\n| `x` | y |\n", error));
  EXPECT_NE(error.find("has 2 columns, expected 3"), std::string::npos) << error;
  EXPECT_FALSE(parse_readme_table("# engine\n", error));
  EXPECT_NE(error.find("no table"), std::string::npos) << error;
}

TEST(LayerTableText, ReadsTheFolderForm) {
  const std::string markdown =
      "# game\n\n## Layers\n\n"
      "| folder | may use |\n|---|---|\n"
      "| `core` | — |\n"
      "| `mission` | `core` |\n"
      "| `enemies` | `core`, `mission` |\n\n"
      "Why the arrows are as they are.\n";
  std::string error;
  const auto table = parse_readme_table(markdown, "game/README.md", 2, error);
  ASSERT_TRUE(table) << error;
  EXPECT_TRUE(has_layers_section(markdown));
  EXPECT_EQ(table->uses.size(), 3u);
  EXPECT_TRUE(table->uses.at("core").empty());
  EXPECT_EQ(table->uses.at("enemies"), (std::vector<std::string>{"core", "mission"}));
  // The two-column form still gives each row an entry for library headers, though an empty one;
  // at() would throw if there were none.
  EXPECT_TRUE(table->library_headers.at("enemies").empty());
}

struct BadTable {
  const char* name;
  const char* markdown;
  const char* error;  // a part of the error
};

void PrintTo(const BadTable& c, std::ostream* out) {
  *out << c.name;
}

class BadFolderTables : public ::testing::TestWithParam<BadTable> {};

// Refusal means both an empty result and an error that leads the reader to the place in the file.
TEST_P(BadFolderTables, AreRefusedWithTheRow) {
  std::string error;
  EXPECT_FALSE(parse_readme_table(GetParam().markdown, "app/README.md", 2, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << "error: '" << error << "'";
}

// Row numbers count the heading and the dashes, so the first row of content is row 3 and the
// repeated cli is row 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFolderTables,
    ::testing::Values(
        BadTable{"no_section", "# app\n| `cli` | — |\n", "app/README.md has no table"},
        BadTable{"empty_section", "## Layers\n\nNone yet.\n## Next\n", "no table"},
        BadTable{"three_columns", "## Layers\n| folder | may use |\n|---|---|\n| `cli` | — | x |\n",
                 "app/README.md, Layers: row 3 has 3 columns, expected 2"},
        BadTable{"heading_columns", "## Layers\n| folder |\n|---|\n| `cli` |\n",
                 "row 1 has 1 columns, expected 2"},
        BadTable{"two_names", "## Layers\n| folder | may use |\n|---|---|\n| `cli` `sweep` | — |\n",
                 "row 3 names no single part"},
        BadTable{"row_twice",
                 "## Layers\n| folder | may use |\n|---|---|\n| `cli` | — |\n| `cli` | `sweep` |\n",
                 "row 4 names cli a second time"}),
    [](const ::testing::TestParamInfo<BadTable>& test_case) {
      return std::string(test_case.param.name);
    });

struct CycleCase {
  const char* name;
  std::map<std::string, std::vector<std::string>> uses;
  // The path begins and ends with the same name, so a part that uses itself gives two entries.
  std::vector<std::string> cycle;  // empty: none
};

void PrintTo(const CycleCase& c, std::ostream* out) {
  *out << c.name;
}

class Cycles : public ::testing::TestWithParam<CycleCase> {};

// Checks find_cycle directly and then that table_faults agrees with it, reporting a cycle exactly
// when there is one.
TEST_P(Cycles, AreFoundAsAPath) {
  LayerTable table;
  table.uses = GetParam().uses;
  EXPECT_EQ(find_cycle(table), GetParam().cycle);
  const auto faults = table_faults(table, "game/README.md");
  const bool reported = std::ranges::any_of(
      faults, [](const std::string& f) { return f.find("a cycle") != std::string::npos; });
  EXPECT_EQ(reported, !GetParam().cycle.empty());
}

// The map is ordered by name, which makes the expected starting point definite: in "two" enemies
// comes before mission. In "below_a_clean_start" a leads to b, b to c and c back to b; the
// expected path is b, c, b, without a, which is not on the cycle.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cycles,
    ::testing::Values(
        CycleCase{
            "none", {{"core", {}}, {"mission", {"core"}}, {"enemies", {"core", "mission"}}}, {}},
        CycleCase{"two",
                  {{"core", {}}, {"mission", {"core", "enemies"}}, {"enemies", {"mission"}}},
                  {"enemies", "mission", "enemies"}},
        CycleCase{"three", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, {"a", "b", "c", "a"}},
        CycleCase{"own_row", {{"core", {"core"}}}, {"core", "core"}},
        CycleCase{
            "below_a_clean_start", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"b"}}}, {"b", "c", "b"}}),
    [](const ::testing::TestParamInfo<CycleCase>& test_case) {
      return std::string(test_case.param.name);
    });

TEST(LayerTableText, UsedPartsNeedARow) {
  LayerTable table;
  // The misspelling is intended. Core has a row and servces has none, so exactly one fault is due,
  // and its full wording is compared.
  table.uses = {{"mission", {"core", "servces"}}, {"core", {}}};
  const auto faults = table_faults(table, "game/README.md");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "game/README.md, Layers: mission uses servces, which has no row");
}

}  // namespace
}  // namespace corvane::layering
