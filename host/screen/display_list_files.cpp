/*
 * Each write fills a side file and renames it over the window's own, for handle 5 "5.part" to "5";
 * file errors are dropped without a report.
 */
#include "screen/display_list_files.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace screen {

std::optional<DisplayListFiles> DisplayListFiles::FromEnvironment()
{
    const char *dir = std::getenv("WPSCREEN_DISPLAY_LISTS");
    // A variable set to nothing counts as unset.
    if (!dir || !*dir)
        return std::nullopt;
    return DisplayListFiles(dir);
}

void DisplayListFiles::Write(HWND hwnd, const std::vector<DisplayItem> &items) const
{
    std::filesystem::path file = dir_ / std::to_string(hwnd);
    std::filesystem::path part = dir_ / (std::to_string(hwnd) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << Serialize(items);
        if (!out)
            return;
    }
    // The block above has closed the stream before the file is renamed.
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
}

void DisplayListFiles::Remove(HWND hwnd) const
{
    std::error_code ec;
    std::filesystem::remove(dir_ / std::to_string(hwnd), ec);
}

} // namespace screen
