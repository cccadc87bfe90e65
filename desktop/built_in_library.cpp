/*
 * Decides which file a class entry loads from: the built-in class, stored under the bare library
 * name or an outdated path, goes to the copy beside the running executable, and other entries keep
 * their stored module.
 */
#include "built_in_library.h"

#include <filesystem>
#include <system_error>

#include "beside_wpdesk.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char *kBuiltInClass = "WPTessik";

// A path that an earlier build stored for the library it came with.
bool EarlierBuiltIn(const fs::path &stored)
{
    if (!stored.has_parent_path() || stored.filename() != kBuiltInLibraryName)
        return false;
    std::error_code ec;
    // A path in a DLL folder counts even while its file still exists.
    return stored.parent_path().filename() == "DLL" || !fs::exists(stored, ec);
}

} // namespace

const char *const kBuiltInLibraryName = WPDESK_CLASS_LIBRARY_NAME;

std::string BuiltInLibrary()
{
    return FileBesideWpdesk(WPDESK_MODULE_DIR_INSTALLED, WPDESK_CLASS_LIBRARY_DIR_BUILT,
                            kBuiltInLibraryName);
}

std::string ClassLibraryFile(const ClassEntry &entry)
{
    if (entry.name == kBuiltInClass &&
        (entry.module == kBuiltInLibraryName || EarlierBuiltIn(entry.module)))
        return BuiltInLibrary();
    return entry.module;
}

} // namespace desktop
