// user_path_helper DATABASE ID: the next desktop process of the user-path test. Loads the class
// library as the desktop does, restores the stored WPTessik object ID, and opens it three times
// from an active folder window that lies above another window: with no key held, with Shift held
// and with F12 held. Prints on one line the object's flags and whether the folder window was
// still open after each open. Exits 0 when all of it could be done.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "modules/dos.h"
#include "profile/prf_host.h"
#include "shell/shell_host.h"
#include "win/win.h"
#include "win/win_host.h"
#include "wptessik.h"

namespace {

int Fail(const std::string &what)
{
    std::fprintf(stderr, "user_path_helper: %s\n", what.c_str());
    return 1;
}

// The object's flags, asked of the class through its class data record.
bool QueryFlags(WPObject *obj, ULONG *pulFlags)
{
    HMODULE hmod = 0;
    PFN pfn = nullptr;
    if (DosQueryModuleHandle(WPTESSIK_MODULE_PATH, &hmod) != NO_ERROR ||
        DosQueryProcAddr(hmod, 0, "WPTessikClassData", &pfn) != NO_ERROR)
        return false;
    const auto *classData = reinterpret_cast<const WPTessikClassDataStructure *>(pfn);
    auto query = reinterpret_cast<somTD_WPTessik_QueryFolderClose>(somResolve(
        somTestCls(obj, classData->classObject, __FILE__, __LINE__), classData->QueryFolderClose));
    *pulFlags = query(obj);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: user_path_helper DATABASE ID\n");
        return 2;
    }
    // The desktop's thread has an anchor block before it loads any class library.
    WinInitialize(0);
    std::string error;
    if (!PrfSetUserProfileLocation(argv[1], &error) || !shell::SetObjectStore(argv[1], &error))
        return Fail(error);
    if (!somEnvironmentNew())
        return Fail("the object runtime does not start");
    for (const char *name : {"WPTessik", "M_WPTessik"})
        SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, somIdFromString(name),
                                         WPTESSIK_MODULE_PATH);
    WPObject *obj = shell::RestoreObject(std::strtoll(argv[2], nullptr, 10), &error);
    if (!obj)
        return Fail(error);
    ULONG ulFlags = 0;
    if (!QueryFlags(obj, &ulFlags))
        return Fail("the class data record of WPTessik is not found");

    ULONG flFrame = FCF_STANDARD;
    HWND other =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flFrame, nullptr, "Other", 0, 0, 0, nullptr);
    flFrame = FCF_STANDARD;
    HWND folder = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flFrame, WC_CONTAINER, "Desktop", 0,
                                     0, 0, nullptr);
    if (WinQueryActiveWindow(HWND_DESKTOP) != folder || WinQueryWindow(folder, QW_NEXT) != other)
        return Fail("the folder window is not the active window above another");

    auto openHolding = [&](LONG vkKey) {
        if (vkKey)
            win::host::PressKey(vkKey);
        WPObject_wpOpen(obj, 0, OPEN_HELP, 0);
        if (vkKey)
            win::host::ReleaseKey(vkKey);
        return WinIsWindow(0, folder) ? "stays open" : "closes";
    };
    std::string plain = openHolding(0);
    std::string withShift = openHolding(VK_SHIFT);
    std::string withF12 = openHolding(VK_F12);
    std::printf(
        "flags %u; the folder %s after a plain open, %s with Shift held, %s with F12 held\n",
        ulFlags, plain.c_str(), withShift.c_str(), withF12.c_str());

    shell::ReleaseObject(obj);
    WinDestroyWindow(folder);
    WinDestroyWindow(other);
    return 0;
}
