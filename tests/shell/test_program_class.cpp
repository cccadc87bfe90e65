/*
 * Builds a subclass of WPProgram at run time and keeps its parent method table and data token in
 * TestCClassData, through which the overrides call the parent and reach an object's flags. The
 * settings page's dialog procedure takes a block from the object on WM_INITDLG and gives it back
 * on WM_CLOSE, logging both in TestPageEvents. TestProgramClass has to run before the flags are
 * read or set, because Build fills in the token.
 */
#include "test_program_class.h"

#include "page_module_ids.h"
#include "win/win.h"

namespace wpt {
namespace {

struct TestCClassDataStructure {
    somMethodTab *parentMtab;
    somDToken instanceDataToken;
};
TestCClassDataStructure TestCClassData;
HMODULE hmodPages;

// The window data of the class's page, allocated through the object as class libraries do.
struct PageData {
    WPObject *obj;
};

// Points into the object's own instance data, the sizeof(ULONG) bytes that Build asks for, so
// writing through the result changes the object.
ULONG *Flags(WPObject *somSelf)
{
    return static_cast<ULONG *>(somDataResolve(somSelf, TestCClassData.instanceDataToken));
}

MRESULT TestPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: {
        auto *obj = static_cast<WPObject *>(mp2);
        auto *data =
            reinterpret_cast<PageData *>(WPObject_wpAllocMem(obj, sizeof(PageData), nullptr));
        // Without a block the window pointer stays unset and no event is logged; the message gets
        // default processing.
        if (!data)
            break;
        data->obj = obj;
        WinSetWindowPtr(hwnd, QWL_USER, data);
        TestPageEvents().push_back("WM_INITDLG");
        return 0;
    }
    case WM_CLOSE: {
        auto *data = static_cast<PageData *>(WinQueryWindowPtr(hwnd, QWL_USER));
        if (!data)
            break;
        // Cleared before the block is freed, so that a second WM_CLOSE finds null and does not
        // free it again.
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        // Only an object still whole gives its block back.
        BOOL freed = WPObject_wpFreeMem(data->obj, reinterpret_cast<PBYTE>(data));
        TestPageEvents().push_back(freed ? "WM_CLOSE" : "WM_CLOSE without the object");
        break;
    }
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void test_wpInitData(WPObject *somSelf)
{
    *Flags(somSelf) = 0;
    SOM_ParentResolve(WPObject, TestCClassData.parentMtab, wpInitData)(somSelf);
}

BOOL test_wpSaveState(WPObject *somSelf)
{
    WPObject_wpSaveLong(somSelf, const_cast<PSZ>(kTestClassKey), 1, *Flags(somSelf));
    return SOM_ParentResolve(WPObject, TestCClassData.parentMtab, wpSaveState)(somSelf);
}

BOOL test_wpRestoreState(WPObject *somSelf, ULONG ulReserved)
{
    WPObject_wpRestoreLong(somSelf, const_cast<PSZ>(kTestClassKey), 1, Flags(somSelf));
    return SOM_ParentResolve(WPObject, TestCClassData.parentMtab, wpRestoreState)(somSelf,
                                                                                  ulReserved);
}

BOOL test_wpAddSettingsPages(WPObject *somSelf, HWND hwndNotebook)
{
    // The parent's pages go in first, so BKA_LAST puts the test page behind them; if the parent
    // fails, no page is added.
    if (!SOM_ParentResolve(WPObject, TestCClassData.parentMtab, wpAddSettingsPages)(somSelf,
                                                                                    hwndNotebook))
        return FALSE;
    PAGEINFO pageinfo = {};
    pageinfo.cb = sizeof pageinfo;
    pageinfo.pfnwp = TestPageProc;
    pageinfo.resid = hmodPages;
    // Comes back to TestPageProc as mp2 of WM_INITDLG.
    pageinfo.pCreateParams = somSelf;
    pageinfo.dlgid = IDD_TESTPAGE;
    pageinfo.usPageStyleFlags = BKA_MAJOR | BKA_STATUSTEXTON;
    pageinfo.usPageInsertFlags = BKA_LAST;
    pageinfo.pszName = const_cast<PSZ>(kTestPageTab);
    return WPObject_wpInsertSettingsPage(somSelf, hwndNotebook, &pageinfo) != 0;
}

// The cast drops the method's type, so the compiler cannot check it: the signature has to match
// the overridden method exactly.
template <typename F> void Override(SOMClass *cls, const char *name, F method)
{
    SOMClass_somOverrideSMethod(cls, somIdFromString(name), reinterpret_cast<somMethodPtr>(method));
}

SOMClass *Build()
{
    // The parent class has to exist before its metaclass and class object are used in the next two
    // statements.
    WPProgramNewClass(1, 2);
    SOMClass *cls = SOMClass_somNew(M_WPProgramNewClass(1, 2));
    SOMClass_somInitClass(cls, kTestClassName, WPProgramClassData.classObject, sizeof(ULONG), 0, 1,
                          0);
    TestCClassData.instanceDataToken = SOMClass_somGetInstanceToken(cls);
    Override(cls, "wpInitData", test_wpInitData);
    Override(cls, "wpSaveState", test_wpSaveState);
    Override(cls, "wpRestoreState", test_wpRestoreState);
    Override(cls, "wpAddSettingsPages", test_wpAddSettingsPages);
    // Has to be set before the first object is made, since wpInitData already calls its parent
    // through it.
    TestCClassData.parentMtab = SOMClass_somGetPClsMtab(cls);
    SOMClass_somClassReady(cls);
    return cls;
}

} // namespace

SOMClass *TestProgramClass()
{
    static SOMClass *cls = Build();
    return cls;
}

ULONG TestFlags(WPObject *obj)
{
    return *Flags(obj);
}
void SetTestFlags(WPObject *obj, ULONG flags)
{
    *Flags(obj) = flags;
}
void SetTestPageModule(HMODULE hmod)
{
    hmodPages = hmod;
}

std::vector<std::string> &TestPageEvents()
{
    static std::vector<std::string> events;
    return events;
}

} // namespace wpt
