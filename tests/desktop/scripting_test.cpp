// wpdesk in scripts: --json read back with a real JSON parser, -q, a failed write to standard
// output reported as a failure, --version, help and the man page, and a global option given in
// the wrong place.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "base/display_width.h"
#include "desktop_fixture.h"

namespace {

using nlohmann::json;
using wpt::Contains;
using wpt::Outcome;

class Scripting : public wpt::DesktopTest {
  protected:
    // The run's standard output as JSON; fails the test when it is no JSON text.
    json Json(const Outcome &outcome)
    {
        try {
            return json::parse(outcome.out);
        } catch (const json::exception &e) {
            ADD_FAILURE() << e.what() << "\n" << outcome.out << outcome.err;
            return {};
        }
    }

    // The objects listed in "Programs", by title.
    std::map<std::string, json> ListedObjects(const json &list)
    {
        std::map<std::string, json> objects;
        for (const json &folder : list.at("folders"))
            if (folder.at("name") == "Programs")
                for (const json &object : folder.at("objects"))
                    objects[object.at("title")] = object;
        return objects;
    }
};

TEST_F(Scripting, ListAsJson)
{
    const std::string odd = "A \"q\"\n\tb \xC3\xA9 \xC2\x9B \\";
    Create("Clock");
    Create("Odd");
    Retitle("Odd", odd); // as an earlier wpdesk could store it
    ASSERT_EQ(Run({"create", "WPProgram", "Plain", "--in", "Programs", "--setup",
                   "EXENAME=touch;PARAMETERS=/tmp/x"})
                  .exitCode,
              0);
    ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on", "--key", "F12"}).exitCode, 0);

    Outcome listed = Run({"list", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    json list = Json(listed);
    EXPECT_EQ(list.at("desktop"), Dir());
    EXPECT_EQ(list.at("folderClosingKey"), "F12");
    std::vector<std::string> folders;
    for (const json &folder : list.at("folders"))
        folders.push_back(folder.at("name"));
    EXPECT_EQ(folders, (std::vector<std::string>{"Desktop", "Programs"}));

    auto objects = ListedObjects(list);
    ASSERT_EQ(objects.size(), 3u) << listed.out;
    EXPECT_EQ(objects["Clock"].at("class"), "WPTessik");
    EXPECT_EQ(objects["Clock"].at("program"), "true");
    EXPECT_EQ(objects["Clock"].at("folderClose"),
              json::parse(R"({"settings": false, "running": true})"));
    EXPECT_EQ(objects["Clock"].at("error"), nullptr);
    EXPECT_EQ(objects["Plain"].at("program"), "touch /tmp/x");
    EXPECT_EQ(objects["Plain"].at("folderClose"), nullptr) << "no WPTessik";
    EXPECT_TRUE(objects.count(odd)) << "a title comes back byte for byte: " << listed.out;

    Outcome one = Run({"list", "Desktop", "--json"});
    EXPECT_EQ(Json(one).at("folders"), json::parse(R"([{"name": "Desktop", "objects": []}])"));
}

// JSON text is UTF-8: a byte that is no part of UTF-8 (in a title of an earlier wpdesk) becomes
// U+FFFD, controls and invisible characters are \u escapes, and the text always parses.
TEST_F(Scripting, JsonOfTextThatIsNoUtf8OrHidesItself)
{
    const struct {
        const char *name;
        std::string title;
        std::string parsed;  // the title as a JSON parser reads it
        const char *written; // as it stands in the JSON text
    } cases[] = {
        {"Latin1",
         "Gr\xFC\xDF"
         "e",
         "Gr\xEF\xBF\xBD\xEF\xBF\xBD"
         "e",
         "\"Gr\\ufffd\\ufffde\""},
        {"AboveU10FFFF", "a\xF4\x90\x80\x80", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         "\"a\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"RightToLeftOverride",
         "evil\xE2\x80\xAE"
         "exe.txt",
         "evil\xE2\x80\xAE"
         "exe.txt",
         "\"evil\\u202eexe.txt\""},
        {"C1Control",
         "a\xC2\x9B"
         "2J",
         "a\xC2\x9B"
         "2J",
         "\"a\\u009b2J\""},
        {"NewLine", "a\nb", "a\nb", "\"a\\u000ab\""},
    };
    Create("Old");
    std::string current = "Old";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Retitle(current, c.title);
        current = c.title;
        Outcome listed = Run({"list", "Programs", "--json"});
        EXPECT_TRUE(listed.out.find(c.written) != std::string::npos) << listed.out;
        json list = Json(listed);
        EXPECT_TRUE(ListedObjects(list).count(c.parsed)) << list.dump();
    }
}

TEST_F(Scripting, ClassesAsJson)
{
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    Outcome classes = Run({"classes", "--json"});
    ASSERT_EQ(classes.exitCode, 0) << classes.err;
    json expected = {{"classes",
                      {{{"name", "WPTessik"},
                        {"module", WPTESSIK_MODULE},
                        {"stored", "wptessik.so"},
                        {"title", "Tessik"},
                        {"error", nullptr}}}}};
    EXPECT_EQ(Json(classes), expected);
}

struct OpenCase {
    const char *name;
    std::vector<std::string> args;
    int exitCode;
    json fields; // each must be as given
    std::vector<std::string> closed;
    std::string activeAfter; // empty: null
    std::string status;      // of the process; empty: no process
};

const OpenCase kOpenCases[] = {
    {"HoldingTheKeyAndWaiting",
     {"open", "Clock", "--hold", "shift", "--wait"},
     0,
     {{"object", "Clock"},
      {"folder", "Programs"},
      {"view", {{"name", "running"}, {"number", 4}}},
      {"heldKeys", json::array({"Shift keys"})},
      {"opened", true}},
     {"Programs"},
     "Desktop", // the running view is hidden: the program shows windows of its own
     "exited"},
    {"SettingsView",
     {"open", "Clock", "--view", "settings"},
     0,
     {{"view", {{"name", "settings"}, {"number", 2}}}, {"heldKeys", json::array()}},
     {},
     "Clock - Settings",
     ""},
    {"FolderWindow",
     {"open", "Programs"},
     0,
     {{"object", nullptr}, {"folder", "Programs"}, {"view", nullptr}, {"opened", true}},
     {},
     "Programs",
     ""},
    {"InTheBackground", {"open", "Clock"}, 0, {{"opened", true}}, {}, "Programs", "running"},
    {"ProgramThatCannotStart", {"open", "Broken"}, 1, {{"opened", false}}, {}, "Programs", ""},
};

TEST_F(Scripting, OpenAsJson)
{
    Create("Clock");
    Create("Broken", "EXENAME=/nonexistent/program");
    for (const OpenCase &c : kOpenCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        Outcome opened = Run(args);
        EXPECT_EQ(opened.exitCode, c.exitCode) << opened.err;
        json result = Json(opened);
        for (const auto &[key, value] : c.fields.items())
            EXPECT_EQ(result.at(key), value) << key << ": " << opened.out;
        EXPECT_EQ(result.at("closed"), json(c.closed)) << opened.out;
        EXPECT_EQ(result.at("active"), c.activeAfter.empty() ? json() : json(c.activeAfter));
        ASSERT_FALSE(result.at("after").empty());
        for (const char *list : {"before", "after"})
            for (const json &window : result.at(list))
                for (const char *field : {"title", "kind", "active", "focus"})
                    EXPECT_TRUE(window.contains(field)) << window.dump();
        const json &process = result.at("process");
        if (c.status.empty()) {
            EXPECT_EQ(process, nullptr);
        } else {
            EXPECT_EQ(process.at("status"), c.status);
            EXPECT_GT(process.at("pid").get<int>(), 0);
            if (c.status == "exited") {
                EXPECT_EQ(process.at("exitCode"), 0);
            }
        }
    }
}

// The trace and the spy's record go to standard error, so that standard output stays JSON.
TEST_F(Scripting, JsonStaysAloneWithTraceAndSpy)
{
    Create("Clock");
    for (const char *command : {"open", "list", "classes"}) {
        std::vector<std::string> args{"--trace", "--spy", command, "--json"};
        if (std::string(command) == "open")
            args.insert(args.end(), {"Clock"});
        Outcome run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << command << ": " << run.err;
        EXPECT_TRUE(Json(run).is_object()) << command;
        EXPECT_TRUE(Contains(run.err, "Recorded calls (")) << command << ": " << run.err;
    }
    EXPECT_TRUE(Contains(Run({"--trace", "open", "Clock", "--json"}).err, "In WPTessik:"));
}

// -q leaves out the window lists and the page drawings, and tells the rest.
TEST_F(Scripting, QuietLeavesOutWindowsAndDrawings)
{
    Create("Clock");
    struct {
        std::vector<std::string> args;
        std::vector<std::string> kept;
    } const kCases[] = {
        {{"open", "Clock", "--view", "settings"}, {"Opening \"Clock\"", "Closed: nothing\n"}},
        {{"open", "Clock", "--hold", "Shift"}, {"Closed: \"Programs\"\n", "as process "}},
        {{"open", "Programs"}, {"Opened the folder \"Programs\"\n"}},
        {{"settings", "Clock", "--key", "F3"}, {"Picked \"F3\"", "Saved \"Clock\""}},
    };
    const std::string kDropped[] = {"topmost first", "  +---", "Notebook tabs:"};
    for (const auto &c : kCases) {
        Outcome full = Run(c.args);
        std::vector<std::string> quietArgs = c.args;
        quietArgs.insert(quietArgs.begin(), "-q");
        Outcome quiet = Run(quietArgs);
        EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
        EXPECT_TRUE(std::any_of(std::begin(kDropped), std::end(kDropped),
                                [&](const std::string &part) { return Contains(full.out, part); }))
            << full.out;
        for (const std::string &part : kDropped)
            EXPECT_FALSE(Contains(quiet.out, part)) << c.args[0] << ":\n" << quiet.out;
        for (const std::string &part : c.kept)
            EXPECT_TRUE(Contains(quiet.out, part)) << part << ":\n" << quiet.out;
    }
}

// Output that cannot be written is a failure, never a success with nothing said.
TEST_F(Scripting, WritingToAFullDiskFails)
{
    Create("Clock");
    const std::vector<std::string> kRuns[] = {
        {"list"},   {"list", "--json"}, {"classes", "--json"}, {"open", "Clock"},
        {"--help"}, {"--version"},      {"help", "open"},      {"open", "Clock", "--json"},
    };
    for (const auto &args : kRuns) {
        std::vector<std::string> argv{"/bin/sh", "-c",        "exec \"$0\" \"$@\" >/dev/full",
                                      WPDESK,    "--desktop", Dir()};
        argv.insert(argv.end(), args.begin(), args.end());
        Outcome run = wpt::RunProcess(argv);
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_EQ(run.err, "wpdesk: cannot write to standard output\n") << args[0];
    }
}

TEST_F(Scripting, VersionAndHelp)
{
    Outcome version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "wpdesk " WPDESK_VERSION "\n");

    Outcome help = Run({"help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, Run({"--help"}).out);
    for (const char *command :
         {"open", "list", "classes", "check", "shell", "demo", "run", "help"}) {
        Outcome one = Run({"help", command});
        EXPECT_EQ(one.exitCode, 0) << command;
        EXPECT_EQ(one.out, Run({command, "--help"}).out) << command;
        EXPECT_TRUE(Contains(help.out, "\n  " + std::string(command))) << command;
    }
    EXPECT_TRUE(Contains(Run({"help", "open"}).out, "\"heldKeys\"")) << "the JSON is described";
}

const char *const kEveryCommand[] = {"init", "register", "classes", "create", "rename", "move",
                                     "set",  "delete",   "folder",  "list",   "open",   "settings",
                                     "key",  "run",      "check",   "shell",  "demo",   "help"};

// Help and the demo are read on a terminal of 80 columns.
TEST_F(Scripting, HelpAndDemoFitEightyColumns)
{
    std::vector<Outcome> shown{Run({"--help"}), wpt::RunWpdesk({"demo"}, {}, {"DISPLAY="})};
    for (const char *command : kEveryCommand)
        shown.push_back(Run({"help", command}));
    for (const Outcome &outcome : shown) {
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        std::istringstream lines(outcome.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(text::DisplayWidth(line), 80u) << line;
    }
}

// A command's details are filled to the width: a line of prose is not ended where the next
// line's first word would still have fitted, as a line broken by hand for a wider terminal is.
// Indented lines are examples, laid out by hand.
TEST_F(Scripting, HelpDetailsAreFilledParagraphs)
{
    for (const char *command : kEveryCommand) {
        const std::string help = Run({"help", command}).out;
        // The blocks after the usage and the summary, up to the options.
        const std::size_t at = help.find("\n\n", help.find("\n\n") + 2);
        const std::string details =
            at == std::string::npos ? "" : help.substr(at, help.find("\nOptions:\n") - at);
        std::istringstream lines(details);
        std::string line, next;
        std::getline(lines, line);
        for (; std::getline(lines, next); line = next) {
            if (line.empty() || next.empty() || line[0] == ' ' || next[0] == ' ')
                continue;
            const std::string word = next.substr(0, next.find(' '));
            EXPECT_GT(text::DisplayWidth(line) + 1 + text::DisplayWidth(word), 80u)
                << command << ": \"" << line << "\" could go on with \"" << word << "\"";
        }
    }
}

// The man page has an entry for every command and every global option that --help lists: a
// command added to wpdesk is not left out of it.
TEST_F(Scripting, ManPageHasEveryCommandAndGlobalOption)
{
    // What each of the man page's entries names: the first word of the line after each .TP,
    // with roff's "\-" read as "-".
    std::ifstream page(WPDESK_MAN_PAGE);
    ASSERT_TRUE(page) << WPDESK_MAN_PAGE;
    std::set<std::string> entries;
    for (std::string line, previous; std::getline(page, line); previous = line) {
        if (previous != ".TP")
            continue;
        for (std::size_t at; (at = line.find("\\-")) != std::string::npos;)
            line.erase(at, 1);
        line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
        std::istringstream words(line);
        std::string macro, first;
        words >> macro >> first;
        entries.insert(first);
    }

    std::istringstream help(Run({"--help"}).out);
    std::string section;
    int checked = 0;
    for (std::string line; std::getline(help, line);) {
        if (!line.empty() && line[0] != ' ')
            section = line;
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ')
            continue;
        std::string word = line.substr(2, line.find(' ', 2) - 2);
        if (word.ends_with(','))
            word.pop_back();
        if (section.starts_with("Commands") || section.starts_with("Global options")) {
            EXPECT_TRUE(entries.contains(word)) << word << " has no entry in the man page";
            ++checked;
        }
    }
    EXPECT_GT(checked, 20) << "the help's commands and options were read";
}

} // namespace
