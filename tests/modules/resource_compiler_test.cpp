// The resource compiler as the build runs it: a bad script is rejected with "file:line: reason"
// on standard error, a non-zero exit and no output; a good one lists its inputs for the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Takes the arguments by value, so the program's path can be put in front of the caller's list
// without changing it. Callers pass only the options and the script.
wpt::ProcessResult RunWprc(std::vector<std::string> args)
{
    args.insert(args.begin(), WPRC);
    return wpt::RunProcess(args);
}

// One script with a single fault and the report expected for it. The name labels failed checks and
// does not reach the compiler.
struct BadScript {
    const char *name;
    const char *script;
    int line;
    // Only a part of the message, looked for anywhere in it. The duplicate string id row stops at
    // "(first at " because what follows names a place in a scratch folder whose path differs from
    // run to run.
    const char *reason;
    const char *header = ""; // written as extra.h beside the script
    const char *errorFile = "bad.rc";
};

// The rows also pin down where an error is placed. A duplicate is reported at its second use,
// after expressions are worked out (2 + 3 clashes with 5). A block left open is reported on the
// script's last line, and a broken or circular definition at its #define, not where the name is
// used. Backslashes written twice reach the script as escapes: \x81be is read as one number, too
// wide for a byte. The accented letter arrives as two raw bytes.
const BadScript kBadScripts[] = {
    {"unknown name", "STRINGTABLE { IDS_MISSING, \"x\" }", 1, "unknown name 'IDS_MISSING'"},
    {"duplicate string id", "STRINGTABLE {\n 5, \"a\"\n 2 + 3, \"b\"\n}", 3,
     "duplicate string id 5 (first at "},
    {"duplicate dialog id",
     "DIALOG 7 { FRAME \"a\", 1, 0, 0, 1, 1, WC_FRAME, 0 }\n"
     "DIALOG 7 { FRAME \"b\", 1, 0, 0, 1, 1, WC_FRAME, 0 }",
     2, "duplicate dialog id 7"},
    {"unterminated string", "STRINGTABLE { 1, \"abc }", 1, "unterminated string"},
    {"missing field", "DIALOG 1 { FRAME \"f\", 1, 0, 0, 10, 10, WC_FRAME }", 1, "missing style"},
    {"missing text", "STRINGTABLE { 1 }", 1, "missing text"},
    {"id out of range", "STRINGTABLE { 65536, \"x\" }", 1,
     "string id 65536 out of range (0 to 65535)"},
    {"position out of range", "DIALOG 1 { FRAME \"f\", 1, -40000, 0, 1, 1, WC_FRAME, 0 }", 1,
     "x -40000 out of range (-32768 to 32767)"},
    {"control data out of range", "DIALOG 1 { FRAME \"f\", 1, 0, 0, 1, 1, WC_FRAME, 0 DATA 256 }",
     1, "control data byte 256 out of range"},
    {"style out of range", "DIALOG 1 { FRAME \"f\", 1, 0, 0, 1, 1, WC_FRAME, -1 }", 1,
     "style -1 out of range"},
    {"unreadable include", "#include \"nowhere.h\"", 1, "cannot read include \"nowhere.h\""},
    {"text where a number belongs", "STRINGTABLE { WC_STATIC, \"x\" }", 1,
     "'WC_STATIC' is a string, not a number"},
    {"number where a class belongs", "DIALOG 1 { FRAME \"f\", 1, 0, 0, 1, 1, WS_VISIBLE, 0 }", 1,
     "'WS_VISIBLE' is not defined as a string"},
    {"control before the frame", "DIALOG 1 {\n CONTROL \"c\", 2, 0, 0, 1, 1, WC_STATIC, 0 }", 2,
     "FRAME must come before"},
    {"dialog without items", "DIALOG 1 { }", 1, "the dialog has no FRAME"},
    {"block never closed", "STRINGTABLE {\n 1, \"x\"", 2, "missing '}' at the end of the script"},
    {"unknown statement", "STRINGTABEL { }", 1, "expected STRINGTABLE or DIALOG"},
    {"unknown directive", "#pragma once", 1, "unknown directive '#pragma'"},
    {"definition using itself", "#define LOOP LOOP + 1\nSTRINGTABLE { LOOP, \"x\" }", 1,
     "'LOOP' is defined in terms of itself"},
    {"bad number", "STRINGTABLE { 12ab, \"x\" }", 1, "bad number '12ab'"},
    {"character outside the language", "STRINGTABLE { 1 @ 2, \"x\" }", 1,
     "unexpected character '@'"},
    {"character outside ASCII", "STRINGTABLE { 1, \"caf\xC3\xA9\" }", 1, "character outside ASCII"},
    {"null character", "STRINGTABLE { 1, \"a\\0b\" }", 1, "null character in a string"},
    {"escape wider than a byte", "STRINGTABLE { 1, \"\\x81be\" }", 1, "escape out of range"},
    {"unterminated comment", "/* no end\nSTRINGTABLE { }", 1, "unterminated comment"},
    {"bad definition in a header", "#include \"extra.h\"\nSTRINGTABLE { BROKEN, \"x\" }", 3,
     "expected a number or a name, found the end of the line", "// extra\n\n#define BROKEN (1 +\n",
     "extra.h"},
};

TEST(ResourceCompiler, RejectsABadScriptWithItsFileAndLine)
{
    for (const BadScript &c : kBadScripts) {
        ScratchDir scratch;
        // The include in front gives the scripts WC_FRAME, WS_VISIBLE and the like; it is found
        // through the -I folder given below. The scratch folder is not given with -I, so extra.h
        // has to be found beside the script.
        std::string script =
            scratch.Write("bad.rc", std::string("#include \"win/window_styles.h\"\n") + c.script);
        scratch.Write("extra.h", c.header);
        std::string output = (scratch.Path() / "out.wpres").string();
        wpt::ProcessResult run = RunWprc({"-I", HOST_DIR, "-o", output, script});

        // The script's first line is the include of the window styles.
        int line = std::string(c.errorFile) == "bad.rc" ? c.line + 1 : c.line;
        std::string where =
            (scratch.Path() / c.errorFile).string() + ":" + std::to_string(line) + ": ";
        EXPECT_EQ(run.exitCode, 1) << c.name;
        // A search from the end limited to position 0 can only match at the very start, so this
        // says that the message begins with the file and line.
        EXPECT_EQ(run.err.rfind(where, 0), 0u) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
        // Exactly one line means that the compiler stops at the first error and adds no follow-up
        // errors caused by it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": one line";
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
}

std::string Repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A chain of definitions, each defined as the one before: D1 is D0, D2 is D1, ...
std::string DefineChain(int length)
{
    std::string text = "#define D0 1\n";
    for (int i = 1; i < length; ++i)
        text += "#define D" + std::to_string(i) + " D" + std::to_string(i - 1) + "\n";
    return text;
}

// Nesting deep enough to exhaust the stack is refused at the documented limit, with the line of
// the first level too many.
TEST(ResourceCompiler, RefusesNestingBeyondItsLimits)
{
    struct DeepScript {
        const char *name;
        std::string script;
        std::string where; // line, then reason
    };
    const DeepScript cases[] = {
        {"parentheses",
         "STRINGTABLE { " + Repeated("(", 30000) + "1" + Repeated(")", 30000) + ", \"x\" }",
         "1: expression nested more than 256 levels deep"},
        {"unary minus signs", "STRINGTABLE { " + Repeated("-", 100000) + "1, \"x\" }",
         "1: expression nested more than 256 levels deep"},
        {"definitions defined by the previous one",
         DefineChain(20000) + "STRINGTABLE { D19999, \"x\" }",
         "19937: #define names nested more than 64 deep at 'D19935'"},
        {"a string defined by a chain of names",
         "#define S0 \"s\"\n" + DefineChain(100).substr(13) + "#define D0 S0\n" +
             "STRINGTABLE { 1, D99 }",
         "37: #define names nested more than 64 deep at 'D35'"},
    };
    for (const DeepScript &c : cases) {
        ScratchDir scratch;
        std::string script = scratch.Write("deep.rc", c.script);
        std::string output = (scratch.Path() / "out.wpres").string();
        wpt::ProcessResult run = RunWprc({"-o", output, script});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        // The whole output is compared, not just its start. No include is put in front of these
        // scripts, so the lines are the script's own.
        EXPECT_EQ(run.err, script + ":" + c.where + "\n") << c.name;
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
}

// A name used many times over is read once: each definition here uses the last one twice, which
// read anew at each use would take 2^40 steps.
TEST(ResourceCompiler, ReadsADefinitionOnceHoweverOftenItIsUsed)
{
    std::string script = "#define D0 1\n";
    // The chain is 41 names deep, D40 down to D0, which keeps it under the limit of 64 names. A
    // longer chain would be refused for its depth and no longer test repeated use. There is no
    // time limit here: a compiler that read each use anew would simply not finish.
    for (int i = 1; i <= 40; ++i)
        script += "#define D" + std::to_string(i) + " (D" + std::to_string(i - 1) + " | D" +
                  std::to_string(i - 1) + ")\n";
    script += "STRINGTABLE { D40 + 1, \"x\" }\n";
    ScratchDir scratch;
    std::string output = (scratch.Path() / "out.wpres").string();
    wpt::ProcessResult run = RunWprc({"-o", output, scratch.Write("wide.rc", script)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(output));
}

TEST(ResourceCompiler, WrongUsageAndUnreadableScriptAreReported)
{
    ScratchDir scratch;
    std::string output = (scratch.Path() / "out.wpres").string();
    std::string missing = (scratch.Path() / "missing.rc").string();

    // No script is named. Wrong usage exits with 2, which sets it apart from the 1 of a script
    // that could not be compiled.
    wpt::ProcessResult usage = RunWprc({"-o", output});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err.rfind("usage: wprc", 0), 0u) << usage.err;

    wpt::ProcessResult unreadable = RunWprc({"-o", output, missing});
    EXPECT_EQ(unreadable.exitCode, 1);
    // The script was never opened, so there is no line to name; the message starts with the
    // program's name instead.
    EXPECT_EQ(unreadable.err, "wprc: cannot read " + missing + ": No such file or directory\n");
    EXPECT_FALSE(fs::exists(output));
}

// The build compiles a script again when the script or any header it reads changes.
TEST(ResourceCompiler, DependencyFileNamesTheScriptAndEveryHeaderItReads)
{
    ScratchDir scratch;
    fs::create_directory(scratch.Path() / "inc");
    scratch.Write("inc/outer.h", "#include \"inner.h\"\n#define OUTER (INNER + 1)\n");
    // The system header in angle brackets is accepted but must not appear in the dependency file,
    // as the exact comparison below shows.
    scratch.Write("inc/inner.h", "#include <stdint.h>\n#define INNER 41\n");
    std::string script =
        scratch.Write("good.rc", "#include \"outer.h\"\nSTRINGTABLE { OUTER, \"x\" }\n");
    std::string output = (scratch.Path() / "out.wpres").string();
    std::string depfile = (scratch.Path() / "out.d").string();

    wpt::ProcessResult run =
        RunWprc({"-I", (scratch.Path() / "inc").string(), "-d", depfile, "-o", output, script});
    // Stops here on failure, because the dependency file read next may then not exist.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<char> rule = ReadBytes(depfile);
    // One rule on one line: the output, a colon, then the script and its headers in the order they
    // are first read, outer.h before the inner.h it includes.
    EXPECT_EQ(std::string(rule.begin(), rule.end()),
              output + ": " + script + " " + (scratch.Path() / "inc/outer.h").string() + " " +
                  (scratch.Path() / "inc/inner.h").string() + "\n");
}

} // namespace
