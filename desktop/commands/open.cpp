// open OBJECT: what a user does to open an object from its folder, and what the desktop shows
// before and after: the windows, the notebook of a settings view, the process of a running view.
// Naming a folder instead opens the folder's window.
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

// Long enough for a short program to show its effect; a long one is left running.
constexpr auto kProgramWait = std::chrono::seconds(5);

std::optional<ULONG> ParseView(const std::string &text)
{
    if (text == "default")
        return OPEN_DEFAULT;
    if (text == "settings")
        return OPEN_SETTINGS;
    if (text == "running")
        return OPEN_RUNNING;
    ULONG view = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), view);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return view;
}

std::string ViewName(ULONG view)
{
    switch (view) {
    case OPEN_DEFAULT:
        return "default";
    case OPEN_SETTINGS:
        return "settings";
    case OPEN_RUNNING:
        return "running";
    default:
        return std::to_string(view);
    }
}

std::string Ending(std::optional<int> status)
{
    if (!status)
        return "it is still running";
    if (WIFEXITED(*status))
        return "it ended with exit code " + std::to_string(WEXITSTATUS(*status));
    return "it was ended by signal " + std::to_string(WTERMSIG(*status));
}

// What the opened view shows: the notebook, or the program that runs.
void ShowView(WPObject *obj, HWND view)
{
    if (HWND notebook = NotebookOf(view)) {
        PrintNotebook(std::cout, notebook);
    } else if (pid_t pid = shell::ProcessOfView(view)) {
        std::cout << "Started " << ProgramText(obj) << " as process " << pid << "; ";
        std::cout.flush();
        std::cout << Ending(shell::WaitForProgram(pid, kProgramWait)) << "\n";
    }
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
    auto view = ParseView(command.Option("--view").value_or("default"));
    if (!view)
        return UsageError("--view is default, settings, running or a view number", "open");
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
    HWND container = ActivateFolder(session, record->folder);
    if (!container)
        return Failure("cannot open the window of the folder " + Quoted(record->folder));

    auto before = TopLevelWindows(session.Windows());
    PrintWindows(std::cout, "Before the open", before);
    std::cout << "Opening " << Quoted(title) << " from the folder " << Quoted(record->folder)
              << ": view " << ViewName(*view) << ", " << HeldKeysText(session, key) << "\n";
    std::cout.flush(); // the class's trace follows
    HWND opened = OpenObject(session, obj, container, *view, key);
    auto after = TopLevelWindows(session.Windows());
    PrintWindows(std::cout, "After the open", after);
    PrintClosed(std::cout, before, after);
    if (!opened) {
        std::string why = shell::TakeProgramStartError();
        return Failure(Quoted(title) + " opened no view " + ViewName(*view) +
                       (why.empty() ? "" : ": " + why));
    }
    session.KeepWhileOpen(obj, opened);
    ShowView(obj, opened);
    return kExitOk;
}

} // namespace

const Command &OpenCommand()
{
    static const Command command{
        .syntax = {.name = "open",
                 .arguments = {"OBJECT"},
                 .options = {{"--view", "VIEW",
                              "default, settings, running or a view number (default: default)"},
                             {"--hold", "KEY", "hold KEY down while the object opens"}},
                 .summary = "Opens an object from its folder's window and shows the windows.",
                 .details = "The window of the folder that holds the object titled OBJECT is on "
                            "top and active\nwhen the object opens, as a user has it; the windows "
                            "are shown before and after.\nKEY is Shift or one of F1 to F12. "
                            "Naming a folder instead opens the folder's window."},
        .run = Run};
    return command;
}

} // namespace desktop
