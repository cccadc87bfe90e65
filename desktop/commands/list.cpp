// list [FOLDER]: the folders and their objects, each with its class and stored options, and the
// desktop's folder-closing key.
#include <algorithm>
#include <iostream>

#include "class_loading.h"
#include "closing_key.h"
#include "commands/command_support.h"
#include "commands/commands.h"
#include "object_options.h"
#include "outcome.h"

namespace desktop
{
namespace
{

// The object's options, asked of the object itself; it is restored for that and released again
// unless one of its views is open. An object whose class cannot be had is listed all the same.
void PrintObject(Session &session, const shell::ObjectRecord &record)
{
    std::cout << "  " << Quoted(record.title) << "  (" << text::Printable(record.className)
              << ")\n";
    std::string error;
    if (!LoadClass(record.className, error)) {
        std::cout << "      " << error << "\n";
        return;
    }
    WPObject *obj = session.Object(record, error);
    if (!obj) {
        std::cout << "      cannot be restored: " << error << "\n";
        return;
    }
    for (const std::string &line : DescribeOptions(obj))
        std::cout << "      " << line << "\n";
    session.ReleaseIdleObjects();
}

int Run(Session &session, const ParsedCommand &command)
{
    // Objects of a folder the desktop does not name follow the named folders.
    std::vector<std::string> folders = session.Store().Folders();
    auto ofObjects = shell::FoldersOfObjects();
    if (!ofObjects)
        return Failure("cannot read the objects of this desktop");
    for (std::string &folder : *ofObjects)
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    if (!command.arguments.empty()) {
        const std::string &folder = command.arguments[0];
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            return Failure("no folder " + Quoted(folder) + " on this desktop");
        folders = {folder};
    }

    std::cout << "Desktop: " << text::Printable(session.Store().Directory().string()) << "\n"
              << "Folder-closing key: " << FolderClosingKeyText() << "\n";
    // Each object is printed as it is read, so that a folder of any size takes the same memory.
    for (const std::string &folder : folders) {
        bool any = false;
        bool read = shell::ForEachObjectIn(folder, [&](const shell::ObjectRecord &record) {
            if (!any)
                std::cout << "\nFolder " << Quoted(folder) << ":\n";
            any = true;
            PrintObject(session, record);
        });
        if (!read)
            return Failure("cannot read the objects of the folder " + Quoted(folder));
        if (!any)
            std::cout << "\nFolder " << Quoted(folder) << ": no objects\n";
    }
    return kExitOk;
}

} // namespace

const Command &ListCommand()
{
    static const Command command{
        .syntax = {.name = "list",
                 .arguments = {"[FOLDER]"},
                 .summary = "Lists the folders, their objects and the folder-closing key.",
                 .details = "Each object is shown with its class and stored options; FOLDER "
                            "limits the list to\none folder."},
        .run = Run};
    return command;
}

} // namespace desktop
