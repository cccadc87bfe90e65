// wprc, the resource compiler: reads a resource script and writes its string table and dialog
// templates in the binary resource format (modules/resource_format.h), which the build embeds in
// the module file.
//
//   wprc [-I dir]... [-d depfile] -o output script.rc
//
// The script language (see README.md for an example):
//
//   #include "file.h"   reads the #define lines of a C header (looked up beside the including
//                       file, then in the -I directories); everything else in it is ignored
//   #define NAME value  the value is read where NAME is used; the last definition counts
//   // and /* */        comments; a line ending in a backslash continues on the next
//
//   STRINGTABLE { id, "text"  ... }
//   DIALOG id [TYPE n] [STATUS n] [FOCUS n] {
//       FRAME   "text", id, x, y, cx, cy, class, style [STATUS n] [DATA byte, ...]
//       CONTROL "text", id, x, y, cx, cy, class, style [STATUS n] [DATA byte, ...]
//       ...
//   }
//
// Numbers are decimal or 0x hexadecimal; an integer is an expression of numbers and names with
// '|', '+', '-', unary '-' and parentheses. A text or class is a string or a name defined as one
// (WC_STATIC); strings take the C escapes and hold code page 437, so any character outside ASCII
// is written as a \x escape. Positions and sizes are dialog units from the lower left corner.
// Defaults: TYPE 0, STATUS 0, FOCUS 0xFFFF (no initial focus), item STATUS 0, no DATA.
//
// A script error is reported as "file:line: reason" on standard error with exit status 1, and no
// output is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modules/resource_format.h"
#include "rc/script_parser.h"
#include "rc/script_reader.h"

namespace {

struct Options {
    std::vector<std::string> includeDirs;
    std::string depfile;
    std::string output;
    std::string script;
};

bool ParseArguments(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "-I" && hasValue)
            options.includeDirs.push_back(argv[++i]);
        else if (arg == "-d" && hasValue)
            options.depfile = argv[++i];
        else if (arg == "-o" && hasValue)
            options.output = argv[++i];
        else if (options.script.empty() && !arg.starts_with('-'))
            options.script = arg;
        else
            return false;
    }
    return !options.output.empty() && !options.script.empty();
}

// Written beside the target and renamed into place, so a failed run never leaves a partial file.
void WriteFile(const std::string &path, const std::string &content)
{
    std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    std::error_code ec;
    if (out)
        std::filesystem::rename(temporary, path, ec);
    if (!out || ec) {
        std::filesystem::remove(temporary, ec);
        throw std::runtime_error("cannot write " + path);
    }
}

// Make's escapes for a file name in a dependency list.
std::string DepfileName(const std::string &name)
{
    std::string escaped;
    for (char c : name) {
        if (c == ' ' || c == '#' || c == '\\')
            escaped += '\\';
        else if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

void WriteDepfile(const Options &options, const std::vector<std::string> &files)
{
    std::string rule = DepfileName(std::filesystem::absolute(options.output).string()) + ":";
    for (const std::string &file : files)
        rule += " " + DepfileName(std::filesystem::absolute(file).lexically_normal().string());
    WriteFile(options.depfile, rule + "\n");
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: wprc [-I dir]... [-d depfile] -o output script.rc\n");
        return 2;
    }
    try {
        rc::Script script = rc::ReadScript(options.script, options.includeDirs);
        std::vector<BYTE> bytes = modules::EncodeResources(rc::ParseScript(script));
        WriteFile(options.output, std::string(bytes.begin(), bytes.end()));
        if (!options.depfile.empty())
            WriteDepfile(options, script.files);
    } catch (const rc::ScriptError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wprc: %s\n", e.what());
        return 1;
    }
    return 0;
}
