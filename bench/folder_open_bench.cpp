// Opening a folder window of many objects, as `run` opens it when the user double-clicks its
// icon: the folder's objects read from the desktop file, the window made and filled, and its
// first picture painted by the screen layer (on the headless backend). The desktop is one that
// folder_open_bench.sh makes; its folder "Programs" holds every object.
#include <stdlib.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "headless/headless_backend.h"
#include "screen/screen.h"
#include "screen/screen_session.h"
#include "session.h"
#include "win/win.h"

namespace {

void BM_OpenFolderWindow(benchmark::State &state)
{
    const char *dir = getenv("WPBENCH_DESKTOP");
    if (!dir) {
        state.SkipWithError("WPBENCH_DESKTOP names no desktop (run folder_open_bench.sh)");
        return;
    }
    screen::Screen shown(std::make_unique<headless::Backend>());
    std::string error;
    auto session = desktop::Session::Open({.directory = dir, .make = false}, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        return;
    }
    desktop::screen::ScreenSession desk(*session);
    if (!desk.OpenDesktop(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    shown.ProcessEvents();
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.OpenFolder("Programs"));
        shown.ProcessEvents();
        state.PauseTiming();
        session->Windows().Close("Programs");
        shown.ProcessEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_OpenFolderWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
