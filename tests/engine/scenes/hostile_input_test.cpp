// Hostile content: numbers too large for a double, deep nesting, endless or special files and
// huge values. Each gives one short line naming the file (and the JSON path where there is one);
// none crashes, hangs or takes the memory of the machine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/scenes/content.h"
#include "engine/scenes/json_reader.h"
#include "engine/scenes/scene_loader.h"
#include "engine/scenes/validate.h"
#include "support/test_world.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test and deletes it with all its contents when it goes out of
// scope. The paths handed out by path and write are good only while the TempFolder is alive, so it
// has to be declared before whatever reads from it.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X characters in place with a unique suffix, so it needs a writable
    // buffer rather than a literal or c_str().
    std::string pattern = (fs::temp_directory_path() / "corvane-hostile-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program. remove_all deletes a symbolic link itself and does not follow it, so
    // the links to /dev/zero made below go without touching the device.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path write(const std::string& rel, const std::string& text) const {
    fs::path p = path_ / rel;
    // rel may name folders that are not there yet: "scenes/index.json" makes scenes first, since
    // ofstream does not create directories.
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is complete on disk before its path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

 private:
  fs::path path_;
};

// Builds the text with loops instead of recursion, so a depth of 100000 costs memory but no stack.
// For example nested("[", "]", 3, "1") gives "[[[1]]]".
std::string nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inner) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += open;
  out += inner;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

// 15,000 objects, each the only child of the one before.
std::string deep_children_scene(int depth) {
  // Each step adds two levels of JSON, an object and its children array, on top of the outer
  // object and its objects array. A depth of 15000 therefore gives 30002 levels, and the innermost
  // children array is empty.
  return "{\"objects\": [" + nested("{\"name\": \"n\", \"children\": [", "]}", depth, "") + "]}";
}

struct TextCase {
  const char* name;
  std::string text;
  // Selects the limits that apply. The cases below expect different depth limits for different
  // kinds: 128 for a scene, 16 for a script and 8 for prefs.
  JsonKind kind;
  const char* says;     // part of the message
  const char* pointer;  // the JSON path ("" when a line and column say where; null: not checked)
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TextCase. It keeps failure output to the case name, as some texts run to 100,000 characters and
// more.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class HostileText : public ::testing::TestWithParam<TextCase> {};

// Runs one text through the parser and checks the error both as a line for people and as separate
// fields. The message must name the file and the reason, carry a line number and stay on a single
// line.
TEST_P(HostileText, IsOneShortLineNamingWhere) {
  const TextCase& c = GetParam();
  JsonFile read = parse_json_text(c.text, "scenes/x.json", c.kind);
  // A fatal check, because everything after it reads the error, which means something only when
  // parsing failed.
  ASSERT_FALSE(read.ok());
  const std::string line = read.error.text();
  EXPECT_NE(line.find("scenes/x.json"), std::string::npos) << line;
  EXPECT_NE(line.find(c.says), std::string::npos) << line;
  // A null pointer skips the comparison, since comparing a std::string with a null char pointer is
  // undefined. An empty string is still compared and demands an empty path.
  if (c.pointer) {
    EXPECT_EQ(read.error.pointer, c.pointer) << line;
  }
  EXPECT_GT(read.error.line, 0) << line;
  // The bound has to hold even for the token of 100,000 characters, so the message cannot quote
  // its input whole. The failure output is cut as well, to keep a broken message from flooding the
  // log.
  EXPECT_LE(line.size(), 400u) << line.substr(0, 400);
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

// The expected paths name the first container beyond the limit. In the script case the root array
// is level 1 with an empty path, so level 17 sits sixteen "/0" steps down. In the prefs case the
// root, /coins and /coins/int are levels 1 to 3, so level 9 is six steps below /coins/int. The
// generated test names may hold only letters, digits and underscores, and must differ.
INSTANTIATE_TEST_SUITE_P(
    All, HostileText,
    ::testing::Values(
        TextCase{"huge_float",
                 R"({"objects": [{"name": "a", "components": [{"type": "T", "speed": 1e999}]}]})",
                 JsonKind::Scene, "number out of range: 1e999", "/objects/0/components/0/speed"},
        TextCase{"huge_negative_in_array", "{\"events\": [{\"at\": 1, \"x\": [1, -2e400]}]}",
                 JsonKind::Script, "number out of range", "/events/0/x/1"},
        TextCase{"deep_children", deep_children_scene(15000), JsonKind::Scene,
                 "nested deeper than 128 levels", nullptr},
        TextCase{"deep_arrays_in_a_script", nested("[", "]", 100000, "1"), JsonKind::Script,
                 "nested deeper than 16 levels", "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
        TextCase{"deep_typed_prefs_value",
                 "{\"coins\": {\"int\": " + nested("[", "]", 100000, "1") + "}}", JsonKind::Prefs,
                 "nested deeper than 8 levels", "/coins/int/0/0/0/0/0/0"},
        TextCase{"long_garbage_token", "{\"a\": " + std::string(100000, 'x') + "}",
                 JsonKind::ContentAsset, "malformed JSON", ""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The deep-children pointer is long, so only its start is checked above (nullptr skips the
// exact match); this checks it goes down the children.
TEST(HostileText, DeepChildrenPointIntoTheChildren) {
  JsonFile read = parse_json_text(deep_children_scene(15000), "scenes/x.json", JsonKind::Scene);
  ASSERT_FALSE(read.ok());
  // rfind with a start position of 0 can match only at the beginning, so a result of 0 means that
  // the pointer starts with this prefix.
  EXPECT_EQ(read.error.pointer.rfind("/objects/0/children/0/children/0/", 0), 0u)
      << read.error.pointer.substr(0, 80);
}

// The text is valid JSON, a list with one string, so its size is the one thing that can get it
// refused.
TEST(HostileText, SizeCapHoldsForText) {
  // Taking the cap from json_limits keeps the input too large if the limit moves, but the "1 MiB"
  // expected below is fixed text and has to be changed along with it. Two brackets and two quotes
  // put the input four bytes over the cap.
  const size_t cap = json_limits(JsonKind::BuildOrder).max_bytes;
  std::string big = "[\"" + std::string(cap, 'a') + "\"]";
  JsonFile read = parse_json_text(big, "scenes/index.json", JsonKind::BuildOrder);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error.text().find("larger than the 1 MiB limit"), std::string::npos);
}

TEST(Excerpt, CutsOnCharactersAndShowsControlsAsEscapes) {
  EXPECT_EQ(excerpt("short"), "short");
  // The three dots come on top of the limit: ten characters are kept and the result is thirteen
  // long.
  EXPECT_EQ(excerpt(std::string(100, 'a'), 10), "aaaaaaaaaa...");
  // The escaped result has 1 + 4 + 1 + 4 = 10 characters, so it just fits the limit and gets no
  // dots.
  EXPECT_EQ(excerpt("a\nb\x01", 10), "a\\x0ab\\x01");
  // Three-byte characters are never split; a stray byte is shown as '?'.
  EXPECT_EQ(excerpt("\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", 2), "\xe4\xb8\xad\xe6\x96\x87...");
  // The literal is split because a hex escape takes in as many hex digits as follow it, and 'b' is
  // one: joined up, the compiler would read \xffb.
  EXPECT_EQ(excerpt("a\xff"
                    "b"),
            "a?b");
  // The excerpt of a parsed value is cut too: 12 of the 50 opening brackets remain, followed by
  // the dots.
  EXPECT_EQ(json_excerpt(nlohmann::json::parse(nested("[", "]", 50, "1")), 12), "[[[[[[[[[[[[...");
}

// --- files -------------------------------------------------------------------------------------

struct FileCase {
  const char* name;
  // Makes the file at the path and returns it.
  fs::path (*make)(const TempFolder&);
  const char* says;
};
void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

// The device supplies zero bytes without end, so a reader that waits for the end of the file would
// never return. The link has an ordinary .json name, and its nature shows only when it is
// resolved.
fs::path link_to_zero(const TempFolder& t) {
  fs::path p = t.path() / "scenes" / "endless.json";
  fs::create_directories(p.parent_path());
  fs::create_symlink("/dev/zero", p);
  return p;
}
// Opening a FIFO for reading normally blocks until some process opens it for writing. Nothing here
// does, so a plain open would hang the test.
fs::path fifo(const TempFolder& t) {
  fs::path p = t.path() / "scenes" / "pipe.json";
  fs::create_directories(p.parent_path());
  if (mkfifo(p.c_str(), 0600) != 0) std::abort();
  return p;
}
// Makes a directory whose own name ends in .json, so the name alone does not tell it from a scene
// file.
fs::path folder(const TempFolder& t) {
  fs::path p = t.path() / "scenes" / "folder.json";
  fs::create_directories(p);
  return p;
}
fs::path oversized(const TempFolder& t) {
  // Sparse: no disk is used for it.
  fs::path p = t.write("scenes/big.json", "");
  // One byte over the cap is the smallest size that must be refused. The empty file is written
  // first because resize_file works only on a file that exists.
  fs::resize_file(p, json_limits(JsonKind::Scene).max_bytes + 1);
  return p;
}

class HostileFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(HostileFile, IsRefusedWithoutReadingIt) {
  TempFolder t;
  const fs::path file = GetParam().make(t);
  // The kind is Scene in all cases, which is why oversized takes its size from the limit for
  // scenes.
  JsonFile read = read_json_file(file, "scenes/x.json", JsonKind::Scene);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error.text().find(GetParam().says), std::string::npos) << read.error.text();
}

INSTANTIATE_TEST_SUITE_P(
    All, HostileFile,
    ::testing::Values(FileCase{"link_to_dev_zero", link_to_zero, "not a regular file"},
                      FileCase{"fifo_without_writer", fifo, "not a regular file"},
                      FileCase{"folder", folder, "a folder"},
                      FileCase{"over_the_cap", oversized, "larger than the 16 MiB limit"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// A template that is there but no file is refused with its own reason, never called missing;
// only nothing at the path is missing.
TEST(HostileContent, TemplatesThatAreNoFileSayWhatTheyAre) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string says;
  };
  // The loop is a link that points to itself, so following it fails in a different way from a path
  // with nothing there. The absent case makes nothing and is the one that may be called missing.
  // The ASSERT inside the fifo lambda compiles because that lambda returns void.
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "cannot read the file: a FIFO, not a regular file"},
      {"loop", [](const fs::path& p) { fs::create_symlink(p, p); },
       "cannot read the file: a loop of symbolic links, not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directories(p); },
       "cannot read the file: a folder, not a file"},
      {"zeros", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "cannot read the file: a device, not a regular file"},
      {"absent", [](const fs::path&) {}, "missing asset template 'absent' (templates/absent.json)"},
  };
  TempFolder t;
  // Apart from the folder case, the makers create just the last part of the path, so the templates
  // folder has to be there first.
  fs::create_directories(t.path() / "templates");
  // The case name doubles as the file stem and as the asset name looked up below: "fifo" becomes
  // templates/fifo.json. The names differ, so all cases can share one folder and one Content.
  for (const Case& c : cases) c.make(t.path() / "templates" / (std::string(c.name) + ".json"));
  Content content(t.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetLookup found = content.asset("template", c.name);
    EXPECT_FALSE(found.asset);
    EXPECT_NE(found.error.find(c.says), std::string::npos) << found.error;
    // Wrapped in a string_view to compare the characters; two char pointers would be compared by
    // address.
    if (std::string_view(c.name) != "absent") {
      EXPECT_EQ(found.error.find("missing"), std::string::npos) << found.error;
    }
  }
}

// --- through the loaders ----------------------------------------------------------------------

// What `corvane validate` and a run meet: each hostile scene is one error, nothing crashes.
TEST(HostileContent, ValidateReportsEachFileAndAnEmptyBuildOrder) {
  TestWorld w;
  TempFolder t;
  t.write("scenes/index.json", "[]");
  t.write("scenes/huge.json",
          R"({"objects": [{"name": "a", "transform": {"position": [0, 1e999, 0]}}]})");
  t.write("scenes/deep.json", deep_children_scene(15000));
  // 1e300 fits a double, so this file parses and fails only when the value has to go into a float.
  // Its error therefore has a path but no line and column, unlike the one for 1e999, which already
  // fails in the parser.
  t.write("scenes/float_range.json",
          R"({"objects": [{"name": "a", "transform": {"position": [0, 1e300, 0]}}]})");
  // No message is checked for this file. It is here because a validation that read it to the end
  // would never come back.
  link_to_zero(t);
  ValidationReport report = validate_content(t.path());
  std::string all = report.text();
  EXPECT_NE(all.find("scenes/index.json: the build order is empty"), std::string::npos) << all;
  // Column 62 is the last character of 1e999, which takes up columns 58 to 62 of that line.
  EXPECT_NE(all.find("scenes/huge.json: line 1, column 62: /objects/0/transform/position/1: "
                     "number out of range: 1e999"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("scenes/deep.json: line 1, column"), std::string::npos) << all;
  EXPECT_NE(all.find("nested deeper than 128 levels"), std::string::npos) << all;
  EXPECT_NE(all.find("scenes/float_range.json: /objects/0/transform/position: number out of the "
                     "float range: 1e+300"),
            std::string::npos)
      << all;
  for (const auto& e : report.errors) EXPECT_LE(e.text().size(), 400u) << e.text();
}

// Values that parse but do not fit what they fill are bad values at their path.
TEST(HostileContent, OutOfRangeFieldValuesFailTheLoad) {
  TestWorld w;
  const std::string huge_key(100000, 'k');
  for (const auto& [snippet, says] : std::vector<std::pair<std::string, std::string>>{
           {R"({"name": "a", "components": [{"type": "TestGadget", "speed": 3.5e38}]})",
            "/components/0/speed: number out of the float range: 3.5e+38"},
           {R"({"name": "a", "components": [{"type": "TestGadget", "count": 2147483648}]})",
            "/components/0/count: int out of range: 2147483648"},
           {R"({"name": "a", ")" + huge_key + R"(": 1})", "unknown key 'kkkkkkkk"}}) {
    Instantiated made = build_object_json(w.world(), w.content(), nlohmann::json::parse(snippet),
                                          "snippet.json", nullptr);
    ASSERT_TRUE(made.error) << snippet.substr(0, 80);
    const std::string line = made.error->text();
    EXPECT_NE(line.find(says), std::string::npos) << line.substr(0, 300);
    EXPECT_LE(line.size(), 400u);
  }
}

}  // namespace
}  // namespace corvane::testing
