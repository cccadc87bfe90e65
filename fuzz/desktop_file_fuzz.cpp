// A desktop file as wpdesk finds it in the desktop's directory, damaged in any way: checking it,
// opening the desktop as a command that writes does and listing its classes, folders and objects
// never crash. A refused file is an answer; so is an opened one. The input is checked and opened
// as a copy in memory, by the same checks as a file, so that no input costs a trip to the disk.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "desktop_store.h"
#include "shell/shell_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::filesystem::path kFile = "desktop/desktop.db";
    std::string error;
    // The class library is never loaded: listing reads the records, it restores no object.
    auto store = desktop::DesktopStore::OpenCopy(kFile, std::as_bytes(std::span(data, size)), error);
    if (store) {
        store->Classes();
        store->Folders();
        shell::ListObjects();
        // As list reads them: folder by folder, through the indexes.
        if (auto folders = shell::FoldersOfObjects())
            for (const std::string &folder : *folders)
                shell::ForEachObjectIn(
                    folder, [](const shell::ObjectRecord &, const shell::SavedValues &) {});
    }
    return 0;
}
