// settings OBJECT: acts on the "Folder" pages of the object's settings notebook as a user does:
// ticks or clears the check boxes of page 1, picks the folder-closing key in the list of page 2,
// closes the notebook and saves the object. Every page it looks at is drawn.
#include <iostream>

#include "closing_key.h"
#include "commands/command_support.h"
#include "commands/commands.h"
#include "folder_pages.h"
#include "keys.h"
#include "notebook_view.h"
#include "opening.h"
#include "outcome.h"
#include "wptessik_access.h"

namespace desktop
{
namespace
{

int RunSettings(Session &session, const ParsedCommand &command)
{
    // A field left empty means the option was not given.
    FolderPageChanges wanted;
    // Each option is paired with a pointer to the field it fills, so both go through the same
    // check.
    for (auto [option, field] : {std::pair{"--close-on-settings", &wanted.closeOnSettings},
                                 std::pair{"--close-on-run", &wanted.closeOnRun}})
        if (auto value = command.Option(option)) {
            *field = OnOff(*value);
            // The option was given here, so an empty field can only mean a word OnOff does not
            // know. Without this check, "--close-on-run maybe" would look the same as the option
            // left out.
            if (!*field)
                return UsageError(std::string(option) + " is on or off", "settings");
        }
    if (auto name = command.Option("--key")) {
        wanted.key = KeyFromName(*name);
        if (!wanted.key)
            return UsageError(UnknownKey(*name), "settings");
    }

    std::string error;
    auto record = StoredObject(command.arguments[0], error);
    // A failed lookup and a failed load both end as a null obj, with one check for the two.
    WPObject *obj = record ? session.FreshObject(*record, error) : nullptr;
    if (!obj)
        return Failure(error);
    // The folder's window comes first because the object is opened from it, as its container. When
    // there is none the open is skipped and frame stays 0.
    HWND container = ActivateFolder(session, record->folder);
    HWND frame = container ? OpenObject(session, obj, container, OPEN_SETTINGS, std::nullopt) : 0;
    HWND notebook = NotebookOf(frame);
    if (!notebook)
        return Failure(Quoted(record->title) + " opened no settings notebook");
    session.KeepWhileOpen(obj, frame);
    std::cout << "Opened the settings notebook of " << Quoted(record->title) << "\n";
    // Opening the notebook can close the folder window, so this asks by the folder's name and does
    // not use the container handle again.
    if (!session.Windows().IsOpen(record->folder))
        std::cout << "The window of the folder " << Quoted(record->folder)
                  << " closed as the notebook opened\n";

    // A failure here returns before the close and the save below, so neither is done by this
    // function.
    if (!ActOnFolderPages(notebook, wanted, session.Options().quiet, error))
        return Failure(error);
    // WinSendMsg returns only after the window has handled the message, so what the notebook does
    // on closing is done before the object is saved. Posting the message would let the save run
    // first.
    WinSendMsg(frame, WM_CLOSE, 0, 0);
    std::cout << "Closed the settings notebook\n";
    // The commit is tried only after the object was saved, and success is reported only when both
    // went through.
    if (!shell::SaveObject(obj, &error) || !session.CommitChanges(error))
        return Failure("cannot save " + Quoted(record->title) + ": " + error);
    // Read back from the object, so the report shows what it now holds and not what the options
    // asked for; with no flags to show it says "nothing". The key is asked for without the object,
    // as it is shared by the WPTessik objects.
    auto flags = QueryFolderClose(obj);
    std::cout << "Saved " << Quoted(record->title) << ": close folder upon "
              << (flags ? FolderCloseText(*flags) : "nothing") << "\n"
              << "Folder-closing key: " << FolderClosingKeyText() << "\n";
    return kExitOk;
}

} // namespace

const Command &SettingsCommand()
{
    static const Command command{
        .syntax = {.name = "settings",
                 .arguments = {"OBJECT"},
                 .options = {{"--close-on-settings", "on|off",
                              "tick or clear \"opening settings notebook\" (page 1)"},
                             {"--close-on-run", "on|off",
                              "tick or clear \"executing program\" (page 1)"},
                             {"--key", "KEY", "pick the folder-closing key on page 2"}},
                 .summary = "Sets an object's \"Folder\" pages as a user does.",
                 .details = "The settings notebook of the object titled OBJECT is opened, its "
                            "\"Folder\" pages are changed and drawn, the notebook is closed and "
                            "the object saved. A box is clicked only when it does not show the "
                            "wanted state. KEY is Shift or one of F1 to F12 and applies to every "
                            "WPTessik object on the desktop."},
        .writes = true,
        .run = RunSettings};
    return command;
}

} // namespace desktop
