// A resource script in, its compiled resources out, all in memory: the script may include the two
// headers below, and whatever compiles must encode and decode back to the same bytes. A script
// error is the compiler's answer to a bad script; any other exception or a crash is a fault.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "modules/resource_format.h"
#include "rc/script_parser.h"
#include "rc/script_reader.h"

namespace {

const std::map<std::string, std::string> kHeaders = {
    {"ids.h", "#include \"styles.h\"\n#include <stdint.h>\n"
              "#define IDS_TITLE 1\n#define IDD_PAGE (0x100 + 2)\n#define ID_NEXT IDD_PAGE + 1\n"
              "#define TITLE \"Title\"\n#define TITLE_AGAIN TITLE\n#define MACRO(x) x\n"},
    {"styles.h", "#define WC_FRAME \"#1\"\n#define WC_STATIC \"#5\"\n"
                 "#define WS_VISIBLE 0x80000000L\n#define SS_TEXT 0x0001\n"},
};

std::optional<rc::SourceFile> FindHeader(const std::string &name, const rc::Location &)
{
    auto it = kHeaders.find(name);
    if (it == kHeaders.end())
        return std::nullopt;
    return rc::SourceFile{it->first, it->first, it->second};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const rc::IncludeResolver resolve = FindHeader;
    rc::SourceFile script{"fuzz.rc", "fuzz.rc",
                          std::string(reinterpret_cast<const char *>(data), size)};
    modules::ResourceSet resources;
    try {
        resources = rc::ParseScript(rc::ReadScriptText(script, resolve));
    } catch (const rc::ScriptError &) {
        return 0;
    }
    std::vector<BYTE> bytes = modules::EncodeResources(resources);
    std::optional<modules::ResourceSet> decoded = modules::DecodeResources(bytes);
    if (!decoded || modules::EncodeResources(*decoded) != bytes)
        std::abort();
    return 0;
}
