// open OBJECT: what a user does to open an object from its folder, and what the desktop shows
// before and after: the windows, the notebook of a settings view, the process of a running view.
// Without a view it opens what a double-click opens. Naming a folder instead opens the folder's
// window.
#include <sys/wait.h>

#include <charconv>
#include <iostream>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "keys.h"
#include "notebook_view.h"
#include "object_options.h"
#include "opening.h"
#include "outcome.h"
#include "windows_view.h"

namespace desktop
{
namespace
{

constexpr std::string_view kViews =
    "VIEW is default, settings, running or the view number 0, 2 or 4 (views 1 and 3 open "
    "nothing)";

// The view asked for; nothing for the object's default view, which the object is asked for as a
// double-click does. A view number is passed to the object as it is.
std::optional<std::optional<ULONG>> ParseView(const std::optional<std::string> &text)
{
    if (!text || *text == "default")
        return std::optional<ULONG>();
    if (*text == "settings")
        return OPEN_SETTINGS;
    if (*text == "running")
        return OPEN_RUNNING;
    ULONG view = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), view);
    if (ec != std::errc() || end != text->data() + text->size() ||
        (view != OPEN_DEFAULT && view != OPEN_SETTINGS && view != OPEN_RUNNING))
        return std::nullopt;
    return view;
}

std::string ViewName(ULONG view)
{
    switch (view) {
    case OPEN_SETTINGS:
        return "settings";
    case OPEN_RUNNING:
        return "running";
    default:
        return std::to_string(view);
    }
}

std::string Ending(int status)
{
    if (WIFEXITED(status))
        return "ended with exit code " + std::to_string(WEXITSTATUS(status));
    return "was ended by signal " + std::to_string(WTERMSIG(status));
}

// What the opened view shows: the notebook, or the program that was started. With `wait`, the
// program is waited for: a program that does not end with exit code 0 fails the open.
int ShowView(WPObject *obj, HWND view, bool wait)
{
    if (HWND notebook = NotebookOf(view)) {
        PrintNotebook(std::cout, notebook);
        return kExitOk;
    }
    pid_t pid = shell::ProcessOfView(view);
    if (!pid)
        return kExitOk;
    std::string program = ProgramText(obj);
    std::cout << "Started " << program << " as process " << pid << "\n";
    if (!wait)
        return kExitOk;
    std::cout.flush();
    auto status = shell::WaitForProgram(pid, std::nullopt);
    if (!status)
        return Failure("lost track of process " + std::to_string(pid));
    std::cout << "The program " << Ending(*status) << "\n";
    if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        return kExitOk;
    return Failure("the program of " + Quoted(WPObject_wpQueryTitle(obj)) + " " + Ending(*status));
}

int OpenFolderWindow(Session &session, const std::string &folder)
{
    if (!ActivateFolder(session, folder))
        return Failure("cannot open the window of the folder " + Quoted(folder));
    std::cout << "Opened the folder " << Quoted(folder) << "\n";
    PrintWindows(std::cout, "Windows", TopLevelWindows(session.Windows()));
    return kExitOk;
}

int Run(Session &session, const ParsedCommand &command)
{
    const std::string &title = command.arguments[0];
    auto asked = ParseView(command.Option("--view"));
    if (!asked)
        return UsageError(kViews, "open");
    bool wait = command.Has("--wait");
    std::optional<LONG> key;
    if (auto name = command.Option("--hold")) {
        key = KeyFromName(*name);
        if (!key)
            return UsageError(UnknownKey(*name), "open");
    }

    std::string error;
    auto record = shell::FindObject(title);
    if (!record && session.Store().HasFolder(title))
        return OpenFolderWindow(session, title);
    if (!record)
        return Failure("no object or folder " + Quoted(title) + " on this desktop");
    WPObject *obj = session.Object(*record, error);
    if (!obj)
        return Failure(error);
    ULONG view = *asked ? **asked : WPObject_wpQueryDefaultView(obj);
    if (wait && view == OPEN_SETTINGS)
        return UsageError("--wait waits for a program, and the settings view starts none", "open");
    HWND container = ActivateFolder(session, record->folder);
    if (!container)
        return Failure("cannot open the window of the folder " + Quoted(record->folder));

    auto before = TopLevelWindows(session.Windows());
    PrintWindows(std::cout, "Before the open", before);
    std::cout << "Opening " << Quoted(title) << " from the folder " << Quoted(record->folder)
              << ": view " << ViewName(view) << (*asked ? "" : " (its default view)") << ", "
              << HeldKeysText(session, key) << "\n";
    std::cout.flush(); // the class's trace follows
    HWND opened = OpenObject(session, obj, container, view, key);
    auto after = TopLevelWindows(session.Windows());
    PrintWindows(std::cout, "After the open", after);
    PrintClosed(std::cout, before, after);
    if (!opened) {
        std::string why = shell::TakeProgramStartError();
        return Failure(Quoted(title) + " opened no view " + ViewName(view) +
                       (why.empty() ? "" : ": " + why));
    }
    session.KeepWhileOpen(obj, opened);
    return ShowView(obj, opened, wait);
}

} // namespace

const Command &OpenCommand()
{
    static const Command command{
        .syntax = {.name = "open",
                   .arguments = {"OBJECT"},
                   .options = {{"--view", "VIEW",
                                "default, settings, running, or 0, 2 or 4 (default: default)"},
                               {"--hold", "KEY", "hold KEY down while the object opens"},
                               {"--wait", "", "wait for the program to end"}},
                   .summary = "Opens an object from its folder's window and shows the windows.",
                   .details =
                       "The window of the folder that holds the object titled OBJECT is on top "
                       "and active\nwhen the object opens, as a user has it; the windows are "
                       "shown before and after.\nWithout a VIEW, or with default, the object "
                       "opens as a double-click opens it: in its\ndefault view, which for a "
                       "program object is running its program. A view number is\npassed to the "
                       "object as it is. KEY is Shift or one of F1 to F12.\n\n"
                       "A program starts in the background: open ends once it has started, and "
                       "says its\nprocess id; the program reads nothing from the terminal. With "
                       "--wait, open waits for it\nand says how it ended; open then ends with "
                       "exit code 0 when the program ended with 0,\nand 1 otherwise. Naming a "
                       "folder instead opens the folder's window."},
        .run = Run};
    return command;
}

} // namespace desktop
