#include "folder_contents.h"

#include <map>

#include "class_loading.h"
#include "desktop_windows.h"
#include "shell/shell_host.h"

namespace desktop {
namespace {

bool IsProgramClass(SOMClass *cls)
{
    for (SOMClass *c = cls; c; c = SOM_Resolve(c, SOMClass, somGetParent)(c))
        if (c == WPProgramClassData.classObject)
            return true;
    return false;
}

} // namespace

std::vector<FolderEntry> FolderContents(DesktopStore &store, const std::string &folder)
{
    std::vector<FolderEntry> entries;
    if (folder == kDesktopFolder)
        for (const std::string &name : store.Folders())
            if (name != kDesktopFolder)
                entries.push_back({name, "folder", std::nullopt, name});
    // Each class is looked at once: a folder of a thousand objects has a class or two.
    std::map<std::string, std::string> iconOfClass;
    shell::ForEachObjectIn(
        folder, [&](const shell::ObjectRecord &record, shell::SavedValues &) {
            auto [it, added] = iconOfClass.try_emplace(record.className, "object");
            std::string error;
            if (added && IsProgramClass(LoadClass(record.className, error)))
                it->second = "program";
            entries.push_back({record.title, it->second, record, {}});
        });
    return entries;
}

} // namespace desktop
