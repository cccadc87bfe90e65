// The screen layer on the headless backend, against its floor in the same run: an arrow key in a
// folder window of 5,000 objects (the selection moves, the window is repainted and, where asked
// for, its display list written for another process) against the same in a folder of 50; and a
// step of the wheel, which scrolls the folder by a row and repaints every record in sight.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "headless/headless_backend.h"
#include "screen/screen.h"
#include "win/win.h"
#include "win/win_host.h"

namespace {

void KeyPressInFolder(benchmark::State &state, bool writeLists)
{
    std::filesystem::path lists = std::filesystem::temp_directory_path() / "screen_bench_lists";
    if (writeLists) {
        std::filesystem::create_directories(lists);
        setenv("WPSCREEN_DISPLAY_LISTS", lists.c_str(), 1);
    }
    {
        screen::Screen shown(std::make_unique<headless::Backend>());
        WinInitialize(0);
        ULONG flags = FCF_TITLEBAR;
        HWND container = 0;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Folder",
                                        0, 0, 0, &container);
        std::vector<win::host::ContainerRecord> records;
        for (ULONG id = 1; id <= static_cast<ULONG>(state.range(0)); ++id)
            records.push_back({id, "Object " + std::to_string(id), "program"});
        win::host::SetContainerRecords(container, records);
        WinSetFocus(HWND_DESKTOP, container);
        shown.ProcessEvents();
        LONG vkey = VK_RIGHT;
        for (auto _ : state) {
            // Right and Left in turn: the selection moves between the first two objects.
            shown.Key({vkey, true, false, 0, {}});
            shown.Key({vkey, false, false, 0, {}});
            shown.ProcessEvents();
            vkey = vkey == VK_RIGHT ? VK_LEFT : VK_RIGHT;
        }
        WinDestroyWindow(frame);
    }
    if (writeLists) {
        unsetenv("WPSCREEN_DISPLAY_LISTS");
        std::filesystem::remove_all(lists);
    }
}

void BM_WheelStepInFolder(benchmark::State &state)
{
    screen::Screen shown(std::make_unique<headless::Backend>());
    WinInitialize(0);
    ULONG flags = FCF_TITLEBAR;
    HWND container = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Folder", 0,
                                    0, 0, &container);
    std::vector<win::host::ContainerRecord> records;
    for (ULONG id = 1; id <= static_cast<ULONG>(state.range(0)); ++id)
        records.push_back({id, "Object " + std::to_string(id), "program"});
    win::host::SetContainerRecords(container, records);
    shown.ProcessEvents();
    screen::PointerEvent wheel;
    wheel.type = screen::PointerEvent::Type::Wheel;
    wheel.window = frame;
    wheel.x = 100;
    wheel.y = 100;
    wheel.wheel = 1;
    for (auto _ : state) {
        // Down and up in turn, so that every step scrolls (a folder of 50 has nowhere to go).
        shown.Pointer(wheel);
        shown.ProcessEvents();
        wheel.wheel = -wheel.wheel;
    }
    WinDestroyWindow(frame);
}

void BM_KeyPressInFolder(benchmark::State &state)
{
    KeyPressInFolder(state, false);
}

void BM_KeyPressInFolderWritingItsList(benchmark::State &state)
{
    KeyPressInFolder(state, true);
}

BENCHMARK(BM_KeyPressInFolder)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyPressInFolderWritingItsList)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelStepInFolder)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
