/*
 * Checks a content folder and gathers the faults into one report. validate_content goes through
 * the build order, the scenes, the templates and then the registered rules, all adding to a shared
 * error list that is stripped of repeats at the end. A bad file does not stop the run; only a
 * missing content folder does. Rules must be added through add_content_rule before the check
 * starts.
 */
#include "engine/scenes/validate.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/scenes/content.h"
#include "engine/scenes/scene_loader.h"
#include "engine/scenes/template.h"

namespace corvane {

namespace {

// JSON files directly in a folder, by name, so reports are stable.
std::vector<std::filesystem::path> json_files(const std::filesystem::path& dir) {
  // Subfolders are searched too. The error_code overloads keep the file system from throwing: a
  // missing folder gives an empty list, and a failed step ends the walk with the files found so
  // far.
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
  }
  // Directory iteration has no defined order, so the paths are sorted.
  std::sort(out.begin(), out.end());
  return out;
}

struct NamedRule {
  std::string_view name;
  ContentRule rule;
};

// A local static is built on first use, so a static initialiser in another source file can add a
// rule whatever the initialisation order.
std::vector<NamedRule>& content_rules() {
  static std::vector<NamedRule> rules;
  return rules;
}

}  // namespace

// The first rule under a name stays and later ones are ignored. Only a view of the name is kept,
// so its text must outlive the list, as a string literal does.
void add_content_rule(std::string_view name, ContentRule rule) {
  for (const NamedRule& r : content_rules())
    if (r.name == name) return;
  content_rules().push_back({name, rule});
}

ValidationReport validate_content(const std::filesystem::path& content_dir) {
  ValidationReport report;
  std::vector<ContentError> errors;
  Content content(content_dir);
  std::error_code ec;
  if (!std::filesystem::is_directory(content_dir, ec)) {
    report.errors.push_back(ContentError{content_dir.generic_string(), "", 0, 0, "no such folder"});
    return report;
  }

  const auto scenes_dir = content_dir / "scenes";
  const auto index_file = scenes_dir / "index.json";
  std::set<std::string> listed;
  {
    // Counted before reading, so an unreadable index still counts as a checked file.
    ++report.files_checked;
    JsonFile index = read_json_file(index_file, content.label(index_file), JsonKind::BuildOrder);
    if (!index.ok()) {
      errors.push_back(index.error);
    } else if (!index.json->is_array()) {
      errors.push_back(
          ContentError{content.label(index_file), "", 0, 0, "expected an array of scene names"});
    } else if (index.json->empty()) {
      errors.push_back(ContentError{content.label(index_file), "", 0, 0,
                                    "the build order is empty: list at least one scene"});
    } else {
      for (size_t i = 0; i < index.json->size(); ++i) {
        const auto& v = (*index.json)[i];
        // A JSON pointer to the entry: the third name is "/2".
        std::string ptr = "/" + std::to_string(i);
        if (!v.is_string()) {
          errors.push_back(
              ContentError{content.label(index_file), ptr, 0, 0, "expected a scene name"});
          continue;
        }
        std::string name = v.get<std::string>();
        // insert reports false when the name is already in the set, so the error lands on the
        // repeat and not on the first entry.
        if (!listed.insert(name).second)
          errors.push_back(ContentError{content.label(index_file), ptr, 0, 0,
                                        "scene '" + name + "' is listed twice"});
        if (!std::filesystem::is_regular_file(scenes_dir / (name + ".json"), ec))
          errors.push_back(ContentError{content.label(index_file), ptr, 0, 0,
                                        "no scene file scenes/" + name + ".json"});
      }
    }
  }

  for (const auto& file : json_files(scenes_dir)) {
    // Both paths are built from scenes_dir, so plain comparison finds the index. An index.json in
    // a subfolder is still checked as a scene.
    if (file == index_file) continue;
    ++report.files_checked;
    JsonFile parsed = read_json_file(file, content.label(file), JsonKind::Scene);
    if (!parsed.ok()) {
      errors.push_back(parsed.error);
      continue;
    }
    check_scene_json(content, *parsed.json, content.label(file), errors);
  }

  const auto templates_dir = content_dir / "templates";
  for (const auto& file : json_files(templates_dir)) {
    ++report.files_checked;
    // The name is the path below templates without its extension, with forward slashes:
    // templates/ui/button.json becomes "ui/button".
    std::string name = file.lexically_relative(templates_dir).replace_extension().generic_string();
    std::string why;
    auto source = content.get<Template>(name, &why);
    if (!source) {
      // The asset error wraps the file's own; report the file's error plainly when it has one.
      JsonFile parsed = read_json_file(file, content.label(file));
      errors.push_back(parsed.ok() ? ContentError{content.label(file), "", 0, 0, why}
                                   : parsed.error);
      continue;
    }
    check_template(content, *source, errors);
  }

  // Rules run even when the checks above found errors, so a rule cannot assume that the content is
  // sound.
  for (const NamedRule& r : content_rules()) r.rule(content, errors);

  // A broken template used in many places is one fault: list each message once.
  std::set<std::string> seen;
  // The text is taken before the error is moved from, and the first of equal messages keeps its
  // place.
  for (auto& e : errors)
    if (seen.insert(e.text()).second) report.errors.push_back(std::move(e));
  return report;
}

}  // namespace corvane
