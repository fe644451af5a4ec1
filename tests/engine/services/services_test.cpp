/*
 * Checks the Services object from outside: opening addresses, the clipboard, resource files, the
 * clock, the platform and the quit flag. Most tests build a Services from a small config, replace
 * the part that would touch the system with a lambda, and compare the return value with the
 * captured log lines. Two go further and start real programs, so they poll with a deadline; a late
 * browser failure also needs the main queue drained before it shows in the log. The resource cases
 * share one folder on disk, built once for the suite and only read afterwards.
 */
#include "engine/services/services.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/runtime/log.h"
#include "engine/runtime/main_queue.h"
#include "engine/services/url.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Owns a fresh folder under the system's temporary directory and removes it with all its contents
// when destroyed.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "corvane-services-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer. A failure
    // aborts, because no test could go on without the folder.
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which would end the
    // process from inside a destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Creates missing parent folders first, since ofstream does not. The temporary stream closes at
// the end of its statement, so the text is written out when this returns.
void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// --- Addresses -------------------------------------------------------------------------------

struct UrlCase {
  const char* url;
  bool allowed;       // by url_refusal
  const char* opens;  // what a desktop hands the browser; empty when it refuses
};

// gtest calls this to name a failing case; printable is applied because one of the addresses holds
// a line break.
void PrintTo(const UrlCase& c, std::ostream* os) {
  *os << '"' << printable(c.url) << '"';
}

class OpenUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrl, LaunchesOnlyAllowedAddressesWithAnArgumentVector) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(!url_refusal(c.url).has_value(), c.allowed) << url_refusal(c.url).value_or("");

  Services services;
  std::vector<std::vector<std::string>> launched;
  // Takes the place of starting a program and keeps each argument vector, so a second launch would
  // show up in the count below.
  services.set_url_launcher([&](const std::vector<std::string>& argv, std::string&) {
    launched.push_back(argv);
    return true;
  });
  LogCapture capture;
  const bool opens = *c.opens != '\0';
  EXPECT_EQ(services.open_url(c.url), opens);
  // One log line is due whether the address is opened or refused.
  ASSERT_EQ(capture.lines().size(), 1u);
  if (opens) {
    ASSERT_EQ(launched.size(), 1u);
    // The address must be a single element of its own, with nothing split off or added.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.opens}));
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(capture.lines()[0].rfind(std::string("[services] open_url ") + c.opens, 0), 0u)
        << capture.lines()[0];
  } else {
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(capture.lines()[0].rfind("[services] open_url refused", 0), 0u) << capture.lines()[0];
  }
}

// In the longest store address, the part after "id=" is "a&b=c/../x#y". Its '&', '=', '/' and '#'
// become %26, %3D, %2F and %23, so none of them can begin a new parameter, path step or fragment
// on the web page; the dots stay as they are.
INSTANTIATE_TEST_SUITE_P(
    All, OpenUrl,
    ::testing::Values(
        UrlCase{"https://example.org/more?x=1", true, "https://example.org/more?x=1"},
        UrlCase{"HTTP://example.org", true, "HTTP://example.org"},
        UrlCase{"market://details?id=org.corvane.game", true,
                "https://play.google.com/store/apps/details?id=org.corvane.game"},
        UrlCase{"market://search?q=pub:Corvane", true,
                "https://play.google.com/store/search?q=pub:Corvane"},
        // The rest of a store address stays one value of the page it maps to.
        UrlCase{"market://details?id=a&b=c/../x#y", true,
                "https://play.google.com/store/apps/details?id=a%26b%3Dc%2F..%2Fx%23y"},
        UrlCase{"itms-apps://itunes.apple.com/app/id1", true, "https://apps.apple.com/app/id1"},
        // Allowed, but a desktop has no web page for it.
        UrlCase{"itms-apps://itunes.example/app/id1", true, ""},
        UrlCase{"market://dev?id=1", true, ""}, UrlCase{"http://", false, ""},
        UrlCase{"https:///path", false, ""}, UrlCase{"http:example.org", false, ""},
        UrlCase{"market:", false, ""}, UrlCase{"file:///etc/passwd", false, ""},
        UrlCase{"javascript:alert(1)", false, ""}, UrlCase{"--help", false, ""},
        UrlCase{"", false, ""}, UrlCase{"https://example.org/a b", false, ""},
        UrlCase{"https://example.org/\n--x", false, ""}, UrlCase{"example.org", false, ""}));

// Android keeps the store address for the phone's store; the desktop opens its web page with
// the browser program the run names.
TEST(OpenUrlPlatforms, EachPlatformOpensWhatItCan) {
  struct Case {
    PlatformId platform;
    const char* browser;
    const char* url;
    std::vector<std::string> argv;
  };
  // The browser path with a space checks that the setting is used as one program name and is not
  // split into words.
  const Case cases[] = {
      {PlatformId::Android,
       "xdg-open",
       "market://details?id=org.corvane.game",
       {"xdg-open", "market://details?id=org.corvane.game"}},
      {PlatformId::Desktop,
       "/tmp/stand-in browser",
       "market://details?id=org.corvane.game",
       {"/tmp/stand-in browser", "https://play.google.com/store/apps/details?id=org.corvane.game"}},
      {PlatformId::Desktop,
       "firefox",
       "https://example.org/privacy",
       {"firefox", "https://example.org/privacy"}},
  };
  for (const Case& c : cases) {
    ServicesConfig config;
    config.platform = c.platform;
    config.browser = c.browser;
    Services services(config);
    std::vector<std::string> launched;
    services.set_url_launcher([&](const std::vector<std::string>& argv, std::string&) {
      launched = argv;
      return true;
    });
    LogCapture capture;
    EXPECT_TRUE(services.open_url(c.url)) << c.url;
    // The whole vector is compared, so this covers both the program from the config and the
    // address after any mapping.
    EXPECT_EQ(launched, c.argv) << c.url;
  }
}

// The desktop's store pages are a setting: with none, a store address opens nothing.
TEST(OpenUrlPlatforms, StorePagesAreASetting) {
  ServicesConfig config;
  config.store_pages = {{"market://details?id=", "https://store.example/app/"}};
  Services services(config);
  std::vector<std::string> launched;
  services.set_url_launcher([&](const std::vector<std::string>& argv, std::string&) {
    launched = argv;
    return true;
  });
  LogCapture capture;
  EXPECT_TRUE(services.open_url("market://details?id=g.h"));
  EXPECT_EQ(launched.back(), "https://store.example/app/g.h");
  config.store_pages.clear();
  // A second object is built from the emptied table. Its launcher would report success, so the
  // false below can only come from the missing page.
  Services bare(config);
  bare.set_url_launcher([&](const std::vector<std::string>&, std::string&) { return true; });
  EXPECT_FALSE(bare.open_url("market://details?id=g.h"));
  EXPECT_EQ(capture.lines().back(),
            "[services] open_url refused 'market://details?id=g.h': no web page is set for this "
            "store address");
}

// A browser that starts but fails is reported between frames, and play goes on.
TEST(OpenUrlDesktop, ABrowserThatFailsIsLogged) {
  ServicesConfig config;
  // The standard program "false" starts normally and exits with status 1, which gives a browser
  // that fails after launch.
  config.browser = "false";
  Services services(config);
  LogCapture capture;
  // True means only that the program was started; its exit status is not known yet.
  EXPECT_TRUE(services.open_url("https://example.org/rate"));
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The first line is logged by open_url itself. The second depends on the program ending and on
  // the drain in this loop, so the wait ends at two lines or after 10 s.
  while (capture.lines().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    MainThreadQueue::instance().drain();
  }
  // ASSERT stops the test here if the wait ran out, before a missing second line is read.
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[1],
            "[services] open_url: false could not open https://example.org/rate (exit status 1)");
}

// The clipboard: headless runs log the text, a window hands it to its writer, and a run with
// no clipboard says so.
TEST(Clipboard, TextReachesTheClipboardOrTheLog) {
  {
    // The second field makes the run headless: no writer is set, yet the copy counts as done
    // because the text goes to the log.
    Services headless({PlatformId::Desktop, /*headless=*/true, "content"});
    LogCapture capture;
    EXPECT_TRUE(headless.copy_to_clipboard("Try this https://example.org"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "[services] clipboard Try this https://example.org");
  }
  Services window;
  LogCapture capture;
  // Outside a headless run a missing writer is a failure, reported by both the return value and
  // the log.
  EXPECT_FALSE(window.copy_to_clipboard("x"));
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "[services] clipboard: no clipboard in this run");
  std::string copied;
  window.set_clipboard_writer([&](const std::string& text, std::string&) {
    copied = text;
    return true;
  });
  EXPECT_TRUE(window.copy_to_clipboard("Try this"));
  EXPECT_EQ(copied, "Try this");
  // A writer reports failure by returning false and filling in error; that text ends up in the log
  // line.
  window.set_clipboard_writer([](const std::string&, std::string& error) {
    error = "no display";
    return false;
  });
  EXPECT_FALSE(window.copy_to_clipboard("Try this"));
  EXPECT_EQ(capture.lines().back(), "[services] clipboard: no display");
}

TEST(OpenUrlHeadless, LogsTheAddressInsteadOfLaunching) {
  Services services({PlatformId::Desktop, /*headless=*/true, "content"});
  bool launched = false;
  // Set only to prove that it stays unused: a headless run must not reach even a launcher that was
  // supplied.
  services.set_url_launcher([&](const std::vector<std::string>&, std::string&) {
    launched = true;
    return true;
  });
  LogCapture capture;
  EXPECT_TRUE(services.open_url("https://example.org/rate"));
  // Refusal still applies when headless, so a scheme that would fail on a desktop fails here too.
  EXPECT_FALSE(services.open_url("ftp://example.org"));
  EXPECT_FALSE(launched);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0], "[services] open_url https://example.org/rate");
}

TEST(OpenUrlDesktop, LauncherFailureIsLogged) {
  Services services;
  services.set_url_launcher([](const std::vector<std::string>&, std::string& error) {
    // The launcher's own reason has to reach the log, since open_url returns nothing but false to
    // its caller.
    error = "cannot start xdg-open: No such file or directory";
    return false;
  });
  LogCapture capture;
  EXPECT_FALSE(services.open_url("https://example.org"));
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("No such file"), std::string::npos);
}

TEST(SpawnDetached, PassesArgumentsUntouchedByAnyShell) {
  TempDir dir;
  // Were a shell involved, the ';' would run a second command and create "pwned".
  const fs::path target = dir.path() / "a b;touch pwned;$(id)";
  std::string error;
  // Copying /dev/null creates an empty file under exactly the given name, so the file's existence
  // shows that the argument arrived whole.
  ASSERT_TRUE(spawn_detached({"cp", "/dev/null", target.string()}, error)) << error;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // spawn_detached does not wait for the program to end, so the file may appear some time after it
  // returns.
  while (!fs::exists(target) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(fs::exists(target));
  EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
  // A relative "touch pwned" would write to the working directory of the process, so that place is
  // checked as well as the temporary folder.
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));

  // A program that cannot be started is reported by the call itself, with its name in the error,
  // unlike one that starts and fails later.
  EXPECT_FALSE(spawn_detached({"corvane-no-such-program"}, error));
  EXPECT_NE(error.find("corvane-no-such-program"), std::string::npos);
}

// --- Resources -------------------------------------------------------------------------------

struct ResourceCase {
  const char* name;
  // Selects the loader under test, and with it the extension that may be added to the name.
  ResourceKind kind;
  const char* expected_text;  // nullptr: refused or missing
  // A fragment the error must contain, so a case cannot pass by being refused for a different
  // reason; left empty where loading succeeds.
  const char* error_part;
};

void PrintTo(const ResourceCase& c, std::ostream* os) {
  *os << '"' << c.name << "\" as " << (c.kind == ResourceKind::Text ? "text" : "picture");
}

// Shares one folder tree among all its cases, which works because they only read from it.
class ResourcesTest : public ::testing::TestWithParam<ResourceCase> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    const fs::path res = dir_->path() / "content" / "resources";
    // The file starts with a UTF-8 byte order mark that the expected text lacks, so load_text has
    // to strip it.
    write_file(res / "My" / "lang.txt", "\xEF\xBB\xBFkey=中文=English\n");
    write_file(res / "My" / "Textrues" / "age8.png", "PNG8");
    // Has no extension, so "notes" must be found by its exact name.
    write_file(res / "notes", "exact name");
    write_file(dir_->path() / "content" / "secret.txt", "outside");
    // The link lies inside the resources folder but its target does not, so checking the requested
    // name alone would let it through.
    fs::create_symlink(dir_->path() / "content" / "secret.txt", res / "My" / "link.txt");
    // Things that are there but are no file to read.
    fs::create_directories(res / "My" / "dir.txt");
    ::mkfifo((res / "My" / "pipe.txt").c_str(), 0600);
    // Reading /dev/zero never comes to an end, and opening a FIFO for reading can block until a
    // writer appears, so both must be refused by file type and not by trying to read them.
    fs::create_symlink("/dev/zero", res / "My" / "zeros.txt");
    // A link to itself, which cannot be resolved to any file.
    fs::create_symlink(res / "My" / "loop.txt", res / "My" / "loop.txt");
    // Created empty first, because resize_file works only on an existing file.
    write_file(res / "My" / "huge.txt", "");
    // 32 << 20 is 33554432 bytes, so the size is one byte above the limit; a sparse file takes up
    // almost no disk space.
    fs::resize_file(res / "My" / "huge.txt", (size_t{32} << 20) + 1);  // sparse
  }
  static void TearDownTestSuite() {
    // Runs TempDir's destructor, which removes the tree once the last case is done.
    delete dir_;
    dir_ = nullptr;
  }
  static TempDir* dir_;
};
TempDir* ResourcesTest::dir_ = nullptr;

TEST_P(ResourcesTest, LoadsInsideTheFolderOnly) {
  const ResourceCase& c = GetParam();
  // The third field is the content folder; resources are looked up in "resources" below it, which
  // is why secret.txt next to that folder counts as outside.
  Services services({PlatformId::Desktop, true, dir_->path() / "content"});
  const Resources& res = services.resources();
  if (c.kind == ResourceKind::Text) {
    const auto text = res.load_text(c.name);
    if (c.expected_text) {
      // ASSERT guards the next line, since value must not be dereferenced when loading failed.
      ASSERT_TRUE(text.ok()) << text.error;
      EXPECT_EQ(*text.value, c.expected_text);
    } else {
      EXPECT_FALSE(text.ok());
      EXPECT_NE(text.error.find(c.error_part), std::string::npos) << text.error;
    }
  } else {
    const auto bytes = res.load_picture_bytes(c.name);
    if (c.expected_text) {
      ASSERT_TRUE(bytes.ok()) << bytes.error;
      // Built from pointer and length, because picture bytes have no terminating zero and may
      // contain zeros.
      EXPECT_EQ(
          std::string(reinterpret_cast<const char*>(bytes.value->data()), bytes.value->size()),
          c.expected_text);
    } else {
      EXPECT_FALSE(bytes.ok());
      EXPECT_NE(bytes.error.find(c.error_part), std::string::npos) << bytes.error;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, ResourcesTest,
    ::testing::Values(ResourceCase{"My/lang", ResourceKind::Text, "key=中文=English\n", ""},
                      ResourceCase{"My/lang.txt", ResourceKind::Text, "key=中文=English\n", ""},
                      ResourceCase{"./My//lang", ResourceKind::Text, "key=中文=English\n", ""},
                      ResourceCase{"notes", ResourceKind::Text, "exact name", ""},
                      ResourceCase{"My/Textrues/age8", ResourceKind::Picture, "PNG8", ""},
                      ResourceCase{"My/Textrues/age8", ResourceKind::Text, nullptr, "not found"},
                      ResourceCase{"My/none", ResourceKind::Text, nullptr, "not found"},
                      ResourceCase{"/etc/passwd", ResourceKind::Text, nullptr, "absolute"},
                      ResourceCase{"../secret.txt", ResourceKind::Text, nullptr, "'..'"},
                      ResourceCase{"My/../../secret", ResourceKind::Text, nullptr, "'..'"},
                      ResourceCase{"My/..", ResourceKind::Text, nullptr, "'..'"},
                      ResourceCase{"My/link", ResourceKind::Text, nullptr, "outside"},
                      ResourceCase{"", ResourceKind::Text, nullptr, "empty"},
                      ResourceCase{"My/dir", ResourceKind::Text, nullptr, "a folder, not a file"},
                      ResourceCase{"My/pipe", ResourceKind::Text, nullptr, "a FIFO, not a regular"},
                      ResourceCase{"My/zeros", ResourceKind::Text, nullptr, "a device, not a"},
                      ResourceCase{"My/loop", ResourceKind::Text, nullptr, "a loop of symbolic"},
                      ResourceCase{"My/huge", ResourceKind::Text, nullptr, "32 MiB limit"}));

TEST(Resources, MissingFolderIsNamed) {
  // Constructing Resources on a missing folder is allowed; the problem surfaces at the first load,
  // whose error must name the folder.
  Resources res("/nonexistent/corvane/resources");
  const auto text = res.load_text("My/lang");
  EXPECT_FALSE(text.ok());
  EXPECT_NE(text.error.find("/nonexistent/corvane/resources"), std::string::npos) << text.error;
}

// --- Clock, platform, application ------------------------------------------------------------

struct DateCase {
  int64_t unix_seconds;
  UtcDate expected;
};

void PrintTo(const DateCase& c, std::ostream* os) {
  *os << c.unix_seconds;
}

class UtcDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(UtcDates, BreakIntoFields) {
  Services services;
  const auto t =
      std::chrono::system_clock::time_point(std::chrono::seconds(GetParam().unix_seconds));
  // A fixed clock makes the result repeatable. The lambda holds t by value, so it does not depend
  // on this local.
  services.set_clock([t] { return t; });
  EXPECT_EQ(services.utc_date(), GetParam().expected);
}

// 1709251199 is 19782 full days and 86399 seconds, the last second of a leap day. For -1 the day
// must round down: day -1 with 86399 seconds left is 23:59:59 on 31 December 1969, while dividing
// towards zero would give day 0.
INSTANTIATE_TEST_SUITE_P(All, UtcDates,
                         ::testing::Values(DateCase{0, {1970, 1, 1, 0, 0, 0}},
                                           DateCase{1464393600, {2016, 5, 28, 0, 0, 0}},
                                           DateCase{1709251199, {2024, 2, 29, 23, 59, 59}},
                                           DateCase{-1, {1969, 12, 31, 23, 59, 59}}));

TEST(Services, PlatformAndQuit) {
  EXPECT_EQ(parse_platform("desktop"), PlatformId::Desktop);
  EXPECT_EQ(parse_platform("android"), PlatformId::Android);
  // An unknown name gives nullopt and no default, so the caller decides what to do with it.
  EXPECT_EQ(parse_platform("ios"), std::nullopt);
  EXPECT_EQ(platform_name(PlatformId::Android), "android");

  Services services;
  EXPECT_EQ(services.platform(), PlatformId::Desktop);
  EXPECT_FALSE(services.quit_requested());
  // quit() only raises a flag and returns; the test carries on and reads it back.
  services.quit();
  EXPECT_TRUE(services.quit_requested());
}

}  // namespace
}  // namespace corvane
