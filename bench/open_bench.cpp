// wpOpen of a WPTessik object against wpOpen of a plain WPProgram object, with a view for which
// the parent opens no window and starts no process: the difference is the class's own work
// (the profile read, the key state, the decision).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "modules/dos.h"
#include "profile/prf.h"
#include "profile/prf_host.h"
#include "shell/wpobject.h"
#include "win/win.h"
#include "wptessik.h"

namespace {

// A user profile in a temporary directory, holding the folder-closing key.
struct Desktop {
    std::string dir;
    Desktop()
    {
        char pattern[] = "/tmp/wpt-bench-XXXXXX";
        dir = mkdtemp(pattern);
        PrfSetUserProfileLocation((dir + "/desktop.db").c_str());
        ULONG key = VK_F12;
        PrfWriteProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", &key, sizeof key);
        WinInitialize(0);
        somEnvironmentNew();
    }
    ~Desktop() { std::filesystem::remove_all(dir); }
};

WPObject *NewObject(SOMClass *cls)
{
    WPObject *obj = SOMClass_somNew(cls);
    WPObject_wpInitData(obj);
    return obj;
}

void FreeObject(WPObject *obj)
{
    WPObject_wpUnInitData(obj);
    SOMObject_somFree(obj);
}

void OpenLoop(benchmark::State &state, WPObject *obj)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WPObject_wpOpen(obj, 0, OPEN_HELP, 0));
}

void BM_wpOpenWPTessik(benchmark::State &state)
{
    Desktop desktop;
    SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, somIdFromString("WPTessik"),
                                     WPTESSIK_MODULE_PATH);
    SOMClass *cls = SOMClassMgr_somFindClass(SOMClassMgrObject, somIdFromString("WPTessik"), 1, 8);
    M_WPObject_wpclsInitData(cls);
    WPObject *obj = NewObject(cls);
    OpenLoop(state, obj);
    FreeObject(obj);
}
BENCHMARK(BM_wpOpenWPTessik);

void BM_wpOpenWPProgram(benchmark::State &state)
{
    Desktop desktop;
    WPObject *obj = NewObject(WPProgramNewClass(1, 2));
    OpenLoop(state, obj);
    FreeObject(obj);
}
BENCHMARK(BM_wpOpenWPProgram);

} // namespace

BENCHMARK_MAIN();
