// open OBJECT: what a user does to open an object from its folder, and what the desktop shows
// before and after: the windows, the notebook of a settings view, the process of a running view.
// Without a view it opens what a double-click opens. Naming a folder instead opens the folder's
// window.
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <set>

#include "closest_names.h"
#include "commands/command_support.h"
#include "commands/commands.h"
#include "json_writer.h"
#include "keys.h"
#include "notebook_view.h"
#include "object_options.h"
#include "opening.h"
#include "outcome.h"
#include "program_log.h"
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

// The program a view started, and how it ended when it was waited for.
struct Program {
    pid_t pid = 0;             // 0: the view started none
    std::optional<int> status; // as waitpid gives it; nothing while it runs
};

// Waits for the program to end; a program that does not end with exit code 0 fails the open.
int WaitFor(WPObject *obj, Program &program)
{
    program.status = shell::WaitForProgram(program.pid, std::nullopt);
    if (!program.status)
        return Failure("lost track of process " + std::to_string(program.pid));
    if (WIFEXITED(*program.status) && WEXITSTATUS(*program.status) == 0)
        return kExitOk;
    return Failure("the program of " + Quoted(WPObject_wpQueryTitle(obj)) + " " +
                   Ending(*program.status));
}

// What the opened view shows: the notebook (unless quiet), or the program that was started, and
// the log its output goes to if it has one. With `wait`, the program is waited for.
int ShowView(WPObject *obj, HWND view, bool wait, bool quiet, const ProgramLog *log)
{
    if (HWND notebook = NotebookOf(view)) {
        if (!quiet)
            PrintNotebook(std::cout, notebook);
        return kExitOk;
    }
    Program program{shell::ProcessOfView(view), std::nullopt};
    if (!program.pid)
        return kExitOk;
    std::cout << "Started " << ProgramText(obj) << " as process " << program.pid << "\n";
    if (log)
        std::cout << "  its output goes to " << Quoted(log->File().string()) << "\n";
    if (!wait)
        return kExitOk;
    std::cout.flush();
    int status = WaitFor(obj, program);
    if (program.status)
        std::cout << "The program " << Ending(*program.status) << "\n";
    return status;
}

// The view asked for; {"name": "settings", "number": 2}.
void WriteView(JsonWriter &json, ULONG view)
{
    json.BeginObject().Key("name").String(ViewName(view)).Key("number").Number(view).EndObject();
}

// The program the view started and how it ended: {"pid", "status": "running", "exited" (with
// "exitCode") or "signalled" (with "signal")}; null when the view started no program.
void WriteProcess(JsonWriter &json, const Program &program)
{
    if (!program.pid) {
        json.Null();
        return;
    }
    json.BeginObject().Key("pid").Number(program.pid).Key("status");
    if (!program.status)
        json.String("running");
    else if (WIFEXITED(*program.status))
        json.String("exited").Key("exitCode").Number(WEXITSTATUS(*program.status));
    else
        json.String("signalled").Key("signal").Number(WTERMSIG(*program.status));
    json.EndObject();
}

// What an open did, for scripts: one JSON object (see the command's help).
void WriteOpen(Session &session, const std::optional<std::string> &object,
               const std::string &folder, std::optional<ULONG> view, std::optional<LONG> key,
               const std::vector<WindowLine> &before, const std::vector<WindowLine> &after,
               HWND opened, const Program &program)
{
    JsonWriter json(std::cout);
    json.BeginObject().Key("object");
    object ? json.String(*object) : json.Null();
    json.Key("folder").String(folder).Key("view");
    if (view)
        WriteView(json, *view);
    else
        json.Null();
    std::set<LONG> held = session.HeldKeys();
    if (key)
        held.insert(*key);
    json.Key("heldKeys").BeginArray();
    for (LONG vkey : held)
        json.String(KeyName(vkey));
    json.EndArray();
    json.Key("before");
    WriteWindows(json, before);
    json.Key("after");
    WriteWindows(json, after);
    json.Key("closed").BeginArray();
    for (const WindowLine &window : ClosedWindows(before, after))
        json.String(window.title);
    json.EndArray().Key("active");
    auto active = std::find_if(after.begin(), after.end(), [](auto &w) { return w.active; });
    active != after.end() ? json.String(active->title) : json.Null();
    json.Key("opened").Bool(opened != 0).Key("process");
    WriteProcess(json, program);
    json.EndObject();
}

int OpenFolderWindow(Session &session, const std::string &folder, bool json)
{
    auto before = TopLevelWindows(session.Windows());
    HWND container = ActivateFolder(session, folder);
    if (json)
        WriteOpen(session, std::nullopt, folder, std::nullopt, std::nullopt, before,
                  TopLevelWindows(session.Windows()), container, Program{});
    if (!container)
        return Failure("cannot open the window of the folder " + Quoted(folder));
    if (json)
        return kExitOk;
    std::cout << "Opened the folder " << Quoted(folder) << "\n";
    if (!session.Options().quiet)
        PrintWindows(std::cout, "Windows", TopLevelWindows(session.Windows()));
    return kExitOk;
}

// Titles and folder names, for a name that names neither.
std::vector<std::string> ObjectsAndFolders(Session &session)
{
    std::vector<std::string> names = session.Store().Folders();
    for (std::string &title : ObjectTitles())
        names.push_back(std::move(title));
    return names;
}

int RunOpen(Session &session, const ParsedCommand &command)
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

    const bool json = command.Has("--json");
    const bool quiet = session.Options().quiet;
    std::string error;
    auto record = shell::FindObject(title);
    if (!record && session.Store().HasFolder(title))
        return OpenFolderWindow(session, title, json);
    if (!record)
        return Failure("no object or folder " + Quoted(title) + " on this desktop" +
                       DidYouMean(title, ObjectsAndFolders(session)));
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
    if (!json) {
        if (!quiet)
            PrintWindows(std::cout, "Before the open", before);
        std::cout << "Opening " << Quoted(title) << " from the folder " << Quoted(record->folder)
                  << " with " << HeldKeysText(session, key) << "\n  view " << ViewName(view)
                  << (*asked ? "" : ", the object's default view") << "\n";
    }
    std::cout.flush(); // the class's trace follows
    std::unique_ptr<ProgramLog> log;
    if (view != OPEN_SETTINGS && !wait && !OutputIsShown() && !ProgramText(obj).empty()) {
        // Without the log (a desktop in a folder that cannot be written) the program still
        // starts, writing where open writes, as it would with --wait.
        log = ProgramLog::Open(session.Store().Directory(), error);
        if (log)
            log->Begin(Quoted(title) + ": " + ProgramText(obj));
        else
            std::cerr << "wpdesk: " << error << "; the program writes where open writes\n";
    }
    shell::SetProgramOutput(log ? log->Descriptor() : -1);
    HWND opened = OpenObject(session, obj, container, view, key);
    shell::SetProgramOutput(-1);
    auto after = TopLevelWindows(session.Windows());
    if (opened)
        session.KeepWhileOpen(obj, opened);
    Program program{opened ? shell::ProcessOfView(opened) : 0, std::nullopt};
    int status = kExitOk;
    if (json) {
        if (program.pid && wait)
            status = WaitFor(obj, program);
        WriteOpen(session, title, record->folder, view, key, before, after, opened, program);
    } else {
        if (!quiet)
            PrintWindows(std::cout, "After the open", after);
        PrintClosed(std::cout, before, after);
    }
    if (!opened) {
        std::string why = shell::TakeProgramStartError();
        return Failure(Quoted(title) + " opened no view " + ViewName(view) +
                       (why.empty() ? "" : ": " + why));
    }
    return json ? status : ShowView(obj, opened, wait, quiet, log.get());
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
                               {"--wait", "", "wait for the program to end"},
                               {"--json", "", "tell what happened as one JSON object"}},
                   .summary = "Opens an object from its folder's window and shows the windows.",
                   .details =
                       "The window of the folder that holds the object titled OBJECT is on top "
                       "and active when the object opens, as a user has it; the windows are "
                       "shown before and after. Without a VIEW, or with default, the object "
                       "opens as a double-click opens it: in its default view, which for a "
                       "program object is running its program. A view number is passed to the "
                       "object as it is. KEY is Shift or one of F1 to F12.\n\n"
                       "A program starts in the background: open ends once it has started, and "
                       "says its process id; the program reads nothing from the terminal. Its "
                       "output goes to the terminal when open's standard output and error both "
                       "go to one, and otherwise to programs.log in the desktop's directory "
                       "(readable by the user alone; past 256 KiB it becomes programs.log.1), "
                       "so that a pipe or $(...) that reads open's output ends with open. With "
                       "--wait, open waits for it, the program writes where open writes, and "
                       "open says how it ended; open then ends with exit code 0 when the "
                       "program ended with 0, and 1 otherwise. Naming a folder instead opens "
                       "the folder's window.\n\n"
                       "With --json, standard output is one JSON object:\n"
                       "  {\"object\": TITLE or null for a folder, \"folder\": NAME,\n"
                       "   \"view\": {\"name\": \"settings\", \"number\": 2} or null,\n"
                       "   \"heldKeys\": [\"F12\"], \"before\": [WINDOW...], "
                       "\"after\": [WINDOW...],\n"
                       "   \"closed\": [TITLE...], \"active\": TITLE or null, "
                       "\"opened\": true,\n"
                       "   \"process\": null or {\"pid\": 42, \"status\": \"running\", "
                       "\"exited\" or \"signalled\",\n"
                       "               \"exitCode\": 0 or \"signal\": 9}}\n"
                       "WINDOW is {\"title\", \"kind\", \"active\", \"focus\"}, topmost "
                       "first. The process is \"running\" unless --wait waited for it. The "
                       "open is still told when it opens no view, with \"opened\": false and "
                       "exit code 1."},
        .run = RunOpen};
    return command;
}

} // namespace desktop
