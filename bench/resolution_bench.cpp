// A method of the class library called by offset resolution (class test, resolution, call),
// against its floor in the same run, a C++ virtual call on an object of another shared library
// whose type the caller cannot see; and the creation of the class on a freshly loaded module.
#include <chrono>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "modules/dos.h"
#include "opaque_flags/opaque_flags.h"
#include "shell/wpobject.h"
#include "wptessik.h"

namespace {

struct Library {
    HMODULE hmod = 0;
    SOMClass *(*newClass)(LONG, LONG) = nullptr;
    WPTessikClassDataStructure *classData = nullptr;

    Library()
    {
        somEnvironmentNew();
        for (const char *name : {"WPTessik", "M_WPTessik"})
            SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, somIdFromString(name),
                                             WPTESSIK_MODULE_PATH);
        char failName[260];
        DosLoadModule(failName, sizeof failName, WPTESSIK_MODULE_PATH, &hmod);
        PFN pfn = nullptr;
        DosQueryProcAddr(hmod, 0, "WPTessikNewClass", &pfn);
        newClass = reinterpret_cast<SOMClass *(*)(LONG, LONG)>(pfn);
        DosQueryProcAddr(hmod, 0, "WPTessikClassData", &pfn);
        classData = reinterpret_cast<WPTessikClassDataStructure *>(pfn);
    }
};

void BM_QueryFolderCloseByOffsetResolution(benchmark::State &state)
{
    Library lib;
    SOMClass *cls = lib.newClass(1, 8);
    WPTessik *obj = SOMClass_somNew(cls);
    WPObject_wpInitData(obj);
    SOM_TraceLevel = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(obj);
        auto method = reinterpret_cast<somTD_WPTessik_QueryFolderClose>(
            somResolve(somTestCls(obj, lib.classData->classObject, __FILE__, __LINE__),
                       lib.classData->QueryFolderClose));
        benchmark::DoNotOptimize(method(obj));
    }
    WPObject_wpUnInitData(obj);
    SOMObject_somFree(obj);
}
BENCHMARK(BM_QueryFolderCloseByOffsetResolution);

void BM_QueryFolderCloseByVirtualCall(benchmark::State &state)
{
    std::unique_ptr<FolderFlags> flags = MakeFolderFlags(state.max_iterations > 0);
    FolderFlags *obj = flags.get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(obj);
        benchmark::DoNotOptimize(obj->QueryFolderClose());
    }
}
BENCHMARK(BM_QueryFolderCloseByVirtualCall);

// Each iteration creates the class in a new process on a freshly loaded module: the module is
// loaded before the clock starts, and only WPTessikNewClass is timed.
void BM_WPTessikNewClassOnFreshModule(benchmark::State &state)
{
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("pipe");
            break;
        }
        pid_t pid = fork();
        if (pid == 0) {
            Library lib;
            auto start = std::chrono::steady_clock::now();
            SOMClass *cls = lib.newClass(1, 8);
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!cls)
                seconds = -1;
            ssize_t written = write(fds[1], &seconds, sizeof seconds);
            _exit(written == sizeof seconds ? 0 : 1);
        }
        double seconds = -1;
        ssize_t got = read(fds[0], &seconds, sizeof seconds);
        close(fds[0]);
        close(fds[1]);
        waitpid(pid, nullptr, 0);
        if (got != sizeof seconds || seconds < 0) {
            state.SkipWithError("class creation failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_WPTessikNewClassOnFreshModule)->UseManualTime()->Iterations(200);

} // namespace

BENCHMARK_MAIN();
