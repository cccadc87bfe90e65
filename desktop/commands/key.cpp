// key KEY: picks the folder-closing key of every WPTessik object on page 2 of the "Folder" tab,
// as `settings --key` does, without naming an object: the notebook is one of an object made for
// the purpose and never stored.
#include <iostream>

#include "class_loading.h"
#include "closing_key.h"
#include "commands/command_support.h"
#include "commands/commands.h"
#include "folder_pages.h"
#include "keys.h"
#include "notebook_view.h"
#include "outcome.h"

namespace desktop {
namespace {

constexpr const char *kClass = "WPTessik";

int RunKey(Session &session, const ParsedCommand &command)
{
    auto key = KeyFromName(command.arguments[0]);
    if (!key)
        return UsageError(UnknownKey(command.arguments[0]), "key");
    std::string error;
    SOMClass *cls = LoadClass(kClass, error);
    WPObject *obj = cls ? shell::CreateTransientObject(cls, kClass, &error) : nullptr;
    if (!obj)
        return Failure(error);
    HWND frame = WPObject_wpOpen(obj, 0, OPEN_SETTINGS, 0);
    HWND notebook = NotebookOf(frame);
    FolderPageChanges wanted;
    wanted.key = key;
    bool picked = notebook && ActOnFolderPages(notebook, wanted, session.Options().quiet, error);
    shell::ReleaseObject(obj); // its notebook closes with it
    if (!notebook)
        return Failure("the class " + Quoted(kClass) + " opened no settings notebook");
    if (!picked)
        return Failure(error);
    std::cout << "Folder-closing key: " << FolderClosingKeyText() << "\n";
    return kExitOk;
}

} // namespace

const Command &KeyCommand()
{
    static const Command command{
        .syntax = {.name = "key",
                   .arguments = {"KEY"},
                   .summary = "Picks the folder-closing key of every WPTessik object.",
                   .details = "KEY is Shift or one of F1 to F12. It is picked on page 2 of the "
                              "\"Folder\" tab of a WPTessik settings notebook, as 'wpdesk "
                              "settings OBJECT --key KEY' does."},
        .writes = true,
        .run = RunKey};
    return command;
}

} // namespace desktop
