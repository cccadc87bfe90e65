#include "built_in_library.h"

#include <filesystem>
#include <system_error>

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char *kBuiltInClass = "WPTessik";

fs::path ExecutableDirectory()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// A path that an earlier build stored for the library it came with.
bool EarlierBuiltIn(const fs::path &stored)
{
    if (!stored.has_parent_path() || stored.filename() != kBuiltInLibraryName)
        return false;
    std::error_code ec;
    return stored.parent_path().filename() == "DLL" || !fs::exists(stored, ec);
}

} // namespace

const char *const kBuiltInLibraryName = WPDESK_CLASS_LIBRARY_NAME;

std::string BuiltInLibrary()
{
    fs::path directory = ExecutableDirectory();
    // Relative to wpdesk as installed first, then as built.
    fs::path installed =
        (directory / WPDESK_CLASS_LIBRARY_DIR_INSTALLED / kBuiltInLibraryName).lexically_normal();
    fs::path built =
        (directory / WPDESK_CLASS_LIBRARY_DIR_BUILT / kBuiltInLibraryName).lexically_normal();
    std::error_code ec;
    if (!fs::exists(installed, ec) && fs::exists(built, ec))
        return built.string();
    return installed.string();
}

std::string ClassLibraryFile(const ClassEntry &entry)
{
    if (entry.name == kBuiltInClass &&
        (entry.module == kBuiltInLibraryName || EarlierBuiltIn(entry.module)))
        return BuiltInLibrary();
    return entry.module;
}

} // namespace desktop
