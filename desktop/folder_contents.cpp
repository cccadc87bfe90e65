/*
 * Builds the rows of one folder window from three sources: the store's folder names, the shell's
 * object records and the icon places kept for that folder. Folder rows are added only for the
 * desktop folder, and before the objects.
 */
#include "folder_contents.h"

#include <map>

#include "class_loading.h"
#include "desktop_windows.h"
#include "shell/shell_host.h"

namespace desktop {
namespace {

// Walks up the chain of parents, so a class derived from the program class counts too. A null
// class gives false.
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
    const IconPlaces places = ReadIconPlaces(folder);
    auto folderPlace = [&](const std::string &name) -> std::optional<IconPlace> {
        auto it = places.folders.find(name);
        return it == places.folders.end() ? std::nullopt : std::optional(it->second);
    };
    if (folder == kDesktopFolder)
        for (const std::string &name : store.Folders())
            if (name != kDesktopFolder)
                entries.push_back({name, "folder", std::nullopt, name, folderPlace(name)});
    // Each class is looked at once: a folder of a thousand objects has a class or two.
    std::map<std::string, std::string> iconOfClass;
    shell::ForEachObjectIn(folder, [&](const shell::ObjectRecord &record, shell::SavedValues &) {
        // Starts as "object", which stays when the class is no program class. For records of
        // classes A, A and B, LoadClass runs twice; its error text is dropped because the row is
        // listed anyway.
        auto [it, added] = iconOfClass.try_emplace(record.className, "object");
        std::string error;
        if (added && IsProgramClass(LoadClass(record.className, error)))
            it->second = "program";
        auto place = places.objects.find(record.id);
        entries.push_back(
            {record.title,
             it->second,
             record,
             {},
             place == places.objects.end() ? std::nullopt : std::optional(place->second)});
    });
    return entries;
}

} // namespace desktop
