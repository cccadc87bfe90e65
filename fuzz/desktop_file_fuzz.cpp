// A desktop file as wpdesk finds it in the desktop's directory, damaged in any way: checking it,
// opening the desktop and listing its classes, folders and objects never crash. A refused file
// is an answer; so is an opened one.
#include <cstdint>
#include <string>

#include "desktop_database.h"
#include "desktop_store.h"
#include "scratch_file.h"
#include "shell/shell_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ClearScratchDir(); // no journal of the last input
    // A directory of its own for each input: the process remembers a file it found damaged by
    // its name, and each input is a new file.
    static unsigned long inputs = 0;
    std::string directory = "input-" + std::to_string(++inputs);
    std::filesystem::path file =
        fuzz::WriteScratchFile((directory + "/desktop.db").c_str(), data, size);
    std::string error;
    desktop::CheckDesktopFile(file, error);
    // The class library is never loaded: listing reads the records, it restores no object.
    auto store = desktop::DesktopStore::Open(file.parent_path(), "wptessik.so", true, error);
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
