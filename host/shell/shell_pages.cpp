#include "shell/shell_pages.h"

#include "shell/object_state.h"
#include "shell/settings_pages.h"
#include "win/default_procedures.h"
#include "win/win.h"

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
             SHORT cy, std::string text)
{
    page.items.push_back({.id = id,
                          .windowClass = WC_STATIC,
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
    AddItem(page, IDC_TITLE, kTextStyle, 30, 100, 148, 8, title);
    return page;
}

modules::DialogTemplate ProgramPage(const ProgramDetails &details)
{
    modules::DialogTemplate page = Page(IDD_PROGRAMPAGE, "Program");
    AddItem(page, IDC_PROGRAMLABEL, kTextStyle, 19, 124, 167, 8, "Path and file name");
    AddItem(page, IDC_PROGRAM, kTextStyle, 30, 112, 156, 8, details.program);
    AddItem(page, IDC_PARAMETERSLABEL, kTextStyle, 19, 92, 167, 8, "Parameters");
    AddItem(page, IDC_PARAMETERS, kTextStyle, 30, 80, 156, 8, details.parameters);
    AddItem(page, IDC_STARTUPDIRLABEL, kTextStyle, 19, 60, 167, 8, "Working directory");
    AddItem(page, IDC_STARTUPDIR, kTextStyle, 30, 48, 156, 8, details.startupDir);
    return page;
}

// The pages show what they hold and change nothing, so the dialog's default handling is all
// they need.
ULONG InsertShellPage(HWND notebook, WPObject *obj, const char *tab,
                      std::function<modules::DialogTemplate()> build)
{
    return InsertPage(notebook, {.style = BKA_MAJOR, .order = BKA_LAST, .tabText = tab},
                      {.proc = win::DefDlgProc, .createParams = obj, .build = std::move(build)});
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

ULONG InsertProgramPage(WPProgram *obj, HWND notebook)
{
    return InsertShellPage(notebook, obj, "Program", [obj] {
        ProgramDetails *details = ProgramOf(obj);
        return ProgramPage(details ? *details : ProgramDetails());
    });
}

} // namespace shell
