/*
 * Builds an installed and a built candidate path from the running executable's folder, read from
 * /proc/self/exe, and picks one by checking which exists.
 */
#include "beside_wpdesk.h"

#include <filesystem>
#include <system_error>

namespace desktop {
namespace {

namespace fs = std::filesystem;

fs::path ExecutableDirectory()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

} // namespace

std::string FileBesideWpdesk(const char *installedDir, const char *builtDir, const char *name)
{
    fs::path directory = ExecutableDirectory();
    fs::path installed = (directory / installedDir / name).lexically_normal();
    fs::path built = (directory / builtDir / name).lexically_normal();
    std::error_code ec;
    // The built path is taken only when the installed file is absent and the built one exists.
    if (!fs::exists(installed, ec) && fs::exists(built, ec))
        return built.string();
    return installed.string();
}

} // namespace desktop
