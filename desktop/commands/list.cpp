// list [FOLDER]: the folders and their objects, each with its class and stored options, and the
// desktop's folder-closing key.
#include <algorithm>
#include <iostream>

#include "class_loading.h"
#include "closest_names.h"
#include "closing_key.h"
#include "commands/command_support.h"
#include "commands/commands.h"
#include "json_writer.h"
#include "object_options.h"
#include "outcome.h"
#include "wptessik_access.h"

namespace desktop
{
namespace
{

// The object's options, asked of the object itself; it is restored for that and released again
// unless one of its views is open. An object whose class cannot be had is listed all the same.
// {"settings": true, "running": false}; null for an object that is no WPTessik.
void WriteFolderClose(JsonWriter &json, WPObject *obj)
{
    std::optional<ULONG> flags;
    if (obj)
        flags = QueryFolderClose(obj);
    if (!flags) {
        json.Null();
        return;
    }
    json.BeginObject().Key("settings").Bool(*flags & FOLDERCLOSE_ON_SETTINGS);
    json.Key("running").Bool(*flags & FOLDERCLOSE_ON_RUN).EndObject();
}

void WriteObject(JsonWriter &json, Session &session, const shell::ObjectRecord &record,
                 shell::SavedValues &stored)
{
    json.BeginObject().Key("title").String(record.title).Key("class").String(record.className);
    std::string error;
    WPObject *obj =
        LoadClass(record.className, error) ? session.Object(record, error, &stored) : nullptr;
    json.Key("error");
    obj ? json.Null() : json.String(error);
    std::string program = obj ? Program(obj) : "";
    json.Key("program");
    program.empty() ? json.Null() : json.String(program);
    json.Key("folderClose");
    WriteFolderClose(json, obj);
    json.EndObject();
    session.ReleaseIdleObjects();
}

// The object's lines are put together first and written at once: standard output takes its lock
// once per object, not once per piece.
void PrintObject(Session &session, const shell::ObjectRecord &record,
                 shell::SavedValues &stored)
{
    std::string lines =
        "  " + Quoted(record.title) + "  (" + text::Printable(record.className) + ")\n";
    std::string error;
    if (!LoadClass(record.className, error)) {
        std::cout << lines << "      " << error << "\n";
        return;
    }
    WPObject *obj = session.Object(record, error, &stored);
    if (!obj) {
        std::cout << lines << "      cannot be restored: " << error << "\n";
        return;
    }
    for (const std::string &line : DescribeOptions(obj))
        lines += "      " + line + "\n";
    std::cout << lines;
    session.ReleaseIdleObjects();
}

int RunList(Session &session, const ParsedCommand &command)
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
            return Failure("no folder " + Quoted(folder) + " on this desktop" +
                           DidYouMean(folder, folders));
        folders = {folder};
    }
    if (command.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject()
            .Key("desktop")
            .String(session.Store().Directory().string())
            .Key("folderClosingKey")
            .String(FolderClosingKeyText())
            .Key("folders")
            .BeginArray();
        for (const std::string &folder : folders) {
            json.BeginObject().Key("name").String(folder).Key("objects").BeginArray();
            if (!shell::ForEachObjectIn(folder, [&](const shell::ObjectRecord &record,
                                                    shell::SavedValues &stored) {
                    WriteObject(json, session, record, stored);
                }))
                return Failure("cannot read the objects of the folder " + Quoted(folder));
            json.EndArray().EndObject();
        }
        json.EndArray().EndObject();
        return kExitOk;
    }

    std::cout << "Desktop: " << text::Printable(session.Store().Directory().string()) << "\n"
              << "Folder-closing key: " << FolderClosingKeyText() << "\n";
    // Each object is printed as it is read, so that a folder of any size takes the same memory.
    for (const std::string &folder : folders) {
        bool any = false;
        bool read = shell::ForEachObjectIn(
            folder, [&](const shell::ObjectRecord &record, shell::SavedValues &stored) {
                if (!any)
                    std::cout << "\nFolder " << Quoted(folder) << ":\n";
                any = true;
                PrintObject(session, record, stored);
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
                 .options = {{"--json", "", "the list as one JSON object"}},
                 .summary = "Lists the folders, their objects and the folder-closing key.",
                 .details = "Each object is shown with its class and stored options; FOLDER "
                            "limits the list to one folder.\n\n"
                            "With --json, standard output is one JSON object:\n"
                            "  {\"desktop\": DIR, \"folderClosingKey\": \"F12\",\n"
                            "   \"folders\": [{\"name\": NAME, \"objects\": [\n"
                            "     {\"title\": TITLE, \"class\": \"WPTessik\",\n"
                            "      \"error\": null or why the object cannot be had,\n"
                            "      \"program\": \"touch /tmp/x\" or null,\n"
                            "      \"folderClose\": {\"settings\": false, \"running\": true} or "
                            "null}...]}...]}"},
        .run = RunList};
    return command;
}

} // namespace desktop
