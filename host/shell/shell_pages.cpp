#include "shell/shell_pages.h"

#include "shell/object_state.h"
#include "shell/settings_pages.h"
#include "shell/shell_host.h"
#include "win/default_procedures.h"
#include "win/messages.h"
#include "win/win.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace shell {
namespace {

enum : USHORT {
    IDD_TITLEPAGE = 1000,
    IDC_TITLEGROUP,
    IDC_TITLE,
    IDD_PROGRAMPAGE = 1100,
    IDC_PROGRAMLABEL,
    IDC_PROGRAM,
    IDC_PARAMETERSLABEL,
    IDC_PARAMETERS,
    IDC_STARTUPDIRLABEL,
    IDC_STARTUPDIR,
};

constexpr ULONG kTextStyle = WS_VISIBLE | SS_TEXT;
constexpr ULONG kFieldStyle = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
// The fields the user types into, on either page.
constexpr USHORT kFields[] = {IDC_TITLE, IDC_PROGRAM, IDC_PARAMETERS, IDC_STARTUPDIR};

// A page drawn inside the notebook: no title bar, menu or border, the size of every page.
modules::DialogTemplate Page(USHORT id, const char *name)
{
    modules::DialogItem frame{.id = id,
                              .windowClass = WC_FRAME,
                              .style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS,
                              .x = 72,
                              .y = -6,
                              .cx = 202,
                              .cy = 149,
                              .text = name,
                              .controlData = {0, 0, 0, 0}};
    return {.items = {std::move(frame)}};
}

void AddItem(modules::DialogTemplate &page, USHORT id, ULONG style, SHORT x, SHORT y, SHORT cx,
             SHORT cy, std::string text, const char *windowClass = WC_STATIC)
{
    page.items.push_back({.id = id,
                          .windowClass = windowClass,
                          .style = style,
                          .x = x,
                          .y = y,
                          .cx = cx,
                          .cy = cy,
                          .text = std::move(text),
                          .controlData = {}});
}

modules::DialogTemplate TitlePage(const std::string &title)
{
    modules::DialogTemplate page = Page(IDD_TITLEPAGE, "General");
    AddItem(page, IDC_TITLEGROUP, WS_VISIBLE | WS_GROUP | SS_GROUPBOX, 19, 90, 167, 40, "Title");
    AddItem(page, IDC_TITLE, kFieldStyle, 30, 98, 148, 12, title, WC_ENTRYFIELD);
    return page;
}

modules::DialogTemplate ProgramPage(const ProgramDetails &details)
{
    modules::DialogTemplate page = Page(IDD_PROGRAMPAGE, "Program");
    AddItem(page, IDC_PROGRAMLABEL, kTextStyle, 19, 124, 167, 8, "Path and file name");
    AddItem(page, IDC_PROGRAM, kFieldStyle, 30, 109, 156, 12, details.program, WC_ENTRYFIELD);
    AddItem(page, IDC_PARAMETERSLABEL, kTextStyle, 19, 92, 167, 8, "Parameters");
    AddItem(page, IDC_PARAMETERS, kFieldStyle, 30, 77, 156, 12, details.parameters, WC_ENTRYFIELD);
    AddItem(page, IDC_STARTUPDIRLABEL, kTextStyle, 19, 60, 167, 8, "Working directory");
    AddItem(page, IDC_STARTUPDIR, kFieldStyle, 30, 45, 156, 12, details.startupDir, WC_ENTRYFIELD);
    return page;
}

// What is typed stays in the fields until the notebook closes, where the desktop checks and
// saves it: the page only gives each field room for a whole path. The system does it for its own
// page: nothing of it is the class library's, nor recorded as its calls.
MRESULT ShellPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG)
        for (USHORT id : kFields)
            win::Send(win::ChildFromId(hwnd, id), EM_SETTEXTLIMIT, MPFROMSHORT(CCHMAXPATH - 1), 0);
    return win::DefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG InsertShellPage(HWND notebook, WPObject *obj, const char *tab,
                      std::function<modules::DialogTemplate()> build)
{
    return InsertPage(notebook, {.style = BKA_MAJOR, .order = BKA_LAST, .tabText = tab},
                      {.proc = ShellPageProc, .createParams = obj, .build = std::move(build)});
}

// The text of the field `id` on one of the pages, if the user changed it.
void TakeTyped(HWND page, USHORT id, std::optional<std::string> &into)
{
    auto field = win::host::QueryEntryField(win::ChildFromId(page, id));
    if (field && field->changed)
        into = field->text;
}

} // namespace

ULONG InsertTitlePage(WPObject *obj, HWND notebook)
{
    // Built when shown, from what the object holds then.
    return InsertShellPage(notebook, obj, "General", [obj] {
        ObjectState *state = StateOf(obj);
        return TitlePage(state ? state->title : std::string());
    });
}

TypedSettings QueryTypedSettings(HWND notebook)
{
    TypedSettings typed;
    auto book = win::host::QueryNotebook(notebook);
    if (!book)
        return typed;
    // A page never shown was never typed into: it has no window.
    for (const win::host::NotebookPage &page : book->pages) {
        TakeTyped(page.window, IDC_TITLE, typed.title);
        TakeTyped(page.window, IDC_PROGRAM, typed.program);
        TakeTyped(page.window, IDC_PARAMETERS, typed.parameters);
        TakeTyped(page.window, IDC_STARTUPDIR, typed.startupDir);
    }
    return typed;
}

ULONG InsertProgramPage(WPProgram *obj, HWND notebook)
{
    return InsertShellPage(notebook, obj, "Program", [obj] {
        ProgramDetails *details = ProgramOf(obj);
        return ProgramPage(details ? *details : ProgramDetails());
    });
}

} // namespace shell
