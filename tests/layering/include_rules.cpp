/*
 * Judges one include by sorting both paths into a part of the tree and, inside engine/, game/ or
 * app/, a folder. include_fault is the way in: angled includes go to library_fault, which searches
 * the engine table's header patterns, while quoted ones are decided by the target's part, with
 * folder_fault applying the table of game/ or app/. The result is a message, empty when the
 * include is allowed. Checks run in order and the first fault is the one reported, so their order
 * decides the wording.
 */
#include "include_rules.h"

#include <utility>

namespace corvane::layering {
namespace {

enum class Part { Engine, Game, App, Tests, Tools, Other };

struct Place {
  Part part = Part::Other;
  std::string module;  // the engine module, or the folder of game/ or app/ (empty: none)
};

// The first folder of path past its part's prefix, or empty for a file directly in it.
std::string folder_after(std::string_view path, std::size_t prefix) {
  // prefix is the length of the part's name with its slash, and path must be at least that long.
  // With prefix 7, "engine/input/x.h" gives "input"; with 5, "game/x.h" gives an empty string.
  const std::string_view rest = path.substr(prefix);
  const auto slash = rest.find('/');
  return slash == std::string_view::npos ? std::string() : std::string(rest.substr(0, slash));
}

Place place_of(std::string_view path) {
  auto first = [&](std::string_view folder) { return path.starts_with(folder); };
  if (first("engine/")) {
    std::string module = folder_after(path, 7);
    // A file directly in engine/ has no module to look up, so it counts as Other and is not
    // faulted as a target. Files directly in game/ or app/ keep their part.
    if (module.empty()) return {Part::Other, {}};
    return {Part::Engine, std::move(module)};
  }
  if (first("game/")) return {Part::Game, folder_after(path, 5)};
  if (first("app/")) return {Part::App, folder_after(path, 4)};
  if (first("tests/") || first("bench/")) return {Part::Tests, {}};
  if (first("tools/")) return {Part::Tools, {}};
  return {};
}

bool is_private_header(std::string_view path) {
  return path.ends_with("_impl.h");
}

std::string name_of(const Place& place) {
  switch (place.part) {
    case Part::Engine:
      return "engine/" + place.module;
    case Part::Game:
      return "game";
    case Part::App:
      return "app";
    case Part::Tests:
      return "tests";
    case Part::Tools:
      return "tools";
    case Part::Other:
      break;
  }
  return "this file";
}

std::string library_fault(const LayerTable& table, std::string_view file, const Place& from,
                          std::string_view header) {
  std::string owners;  // the modules whose library this header is
  bool own = false;
  // Several modules may list the same header, so all are searched; it is enough that the including
  // module is one of them.
  for (const auto& [module, patterns] : table.library_headers) {
    for (const auto& pattern : patterns) {
      if (!header_matches(pattern, header)) continue;
      owners += (owners.empty() ? "engine/" : ", engine/") + module;
      own = own || (from.part == Part::Engine && from.module == module);
      // One match settles this module; going on could name it twice in owners.
      break;
    }
  }
  // A header that no module claims, such as a standard one, is free for everyone.
  if (owners.empty() || from.part == Part::Tests) return {};
  const std::string angled = "<" + std::string(header) + ">";
  if (!own)
    return angled + " is a library header of " + owners + "; " + name_of(from) +
           " may not include it";
  // Even the owner may not pass the library on to whoever includes its public headers.
  if (!file.ends_with(".cpp") && !is_private_header(file)) {
    return angled + " in a public header of engine/" + from.module +
           " (include it from a .cpp or a *_impl.h)";
  }
  return {};
}

// An include from one folder of game/ (or app/) into another, held against that part's table.
std::string folder_fault(const LayerTable& table, std::string_view part, const Place& from,
                         const Place& to, const std::string& quoted) {
  // This comes before the row check, so a folder without a row is faulted only when an include
  // crosses into or out of it.
  if (from.module.empty() || to.module.empty() || from.module == to.module) return {};
  const std::string readme = std::string(part) + "/README.md, Layers";
  // Both rows are checked before may_use, which also answers false for a missing row and would
  // lead to a misleading message.
  for (const Place* place : {&from, &to}) {
    if (!table.has_module(place->module)) {
      return quoted + ": " + std::string(part) + "/" + place->module + " is no folder of " + readme;
    }
  }
  if (table.may_use(from.module, to.module)) return {};
  return quoted + ": " + std::string(part) + "/" + from.module + " may not use " +
         std::string(part) + "/" + to.module + " (" + readme + ")";
}

}  // namespace

std::string include_fault(const LayerTables& tables, std::string_view file, std::string_view target,
                          IncludeForm form) {
  const LayerTable& table = tables.engine;
  const Place from = place_of(file);
  if (form == IncludeForm::Angled) return library_fault(table, file, from, target);

  const Place to = place_of(target);
  const std::string quoted = "\"" + std::string(target) + "\"";
  switch (to.part) {
    case Part::Engine:
      // A missing row is a fault for every includer, tests and the module itself included.
      if (!table.has_module(to.module))
        return quoted + ": engine/" + to.module + " is no module of the layer table";
      if (from.part == Part::Engine && from.module == to.module) return {};
      // The module's own files have returned above, so this holds for everyone else, tests too.
      if (is_private_header(target)) return quoted + " is private to engine/" + to.module;
      if (from.part == Part::Engine && !table.may_use(from.module, to.module)) {
        return quoted + ": engine/" + from.module + " may not use engine/" + to.module +
               " (engine/README.md, Layers)";
      }
      return {};
    case Part::Game:
      if (from.part == Part::Game) return folder_fault(tables.game, "game", from, to, quoted);
      if (from.part == Part::App || from.part == Part::Tests) return {};
      return quoted + ": " + name_of(from) + " may not include game/";
    case Part::App:
      if (from.part == Part::App) return folder_fault(tables.app, "app", from, to, quoted);
      if (from.part == Part::Tests) return {};
      return quoted + ": " + name_of(from) + " may not include app/";
    case Part::Tests:
      if (from.part == Part::Tests) return {};
      return quoted + ": " + name_of(from) + " may not include tests/";
    case Part::Tools:
    case Part::Other:
      return {};
  }
  return {};
}

}  // namespace corvane::layering
