#include "screen/store_changes.h"

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstring>

namespace desktop::screen {
namespace {

// How often, and how long after the last write, the data version is looked at: long enough for
// a commit's sync to end on a slow disk.
constexpr long kTickMs = 25;
constexpr int kTicks = 120;

} // namespace

std::unique_ptr<StoreChanges> StoreChanges::Watch(DesktopStore &store)
{
    int watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd < 0)
        return nullptr;
    // A commit writes the database or its write-ahead log, which may come and go: the directory
    // is watched, and the names are looked at.
    if (inotify_add_watch(watchFd, store.Directory().c_str(),
                          IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        close(watchFd);
        return nullptr;
    }
    int timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd < 0) {
        close(watchFd);
        return nullptr;
    }
    return std::unique_ptr<StoreChanges>(new StoreChanges(store, watchFd, timerFd));
}

StoreChanges::StoreChanges(DesktopStore &store, int watchFd, int timerFd)
    : store_(store), watchFd_(watchFd), timerFd_(timerFd), version_(store.DataVersion())
{
}

StoreChanges::~StoreChanges()
{
    close(watchFd_);
    close(timerFd_);
}

bool StoreChanges::FilesWritten()
{
    bool written = false;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watchFd_, buffer, sizeof buffer)) > 0;)
        for (char *at = buffer; at < buffer + n;) {
            auto *event = reinterpret_cast<inotify_event *>(at);
            if ((event->mask & IN_Q_OVERFLOW) ||
                (event->len && std::strncmp(event->name, "desktop.db", 10) == 0))
                written = true;
            at += sizeof(inotify_event) + event->len;
        }
    return written;
}

void StoreChanges::Follow()
{
    ticksLeft_ = kTicks;
    itimerspec every{};
    every.it_interval.tv_nsec = every.it_value.tv_nsec = kTickMs * 1000 * 1000;
    timerfd_settime(timerFd_, 0, &every, nullptr);
}

void StoreChanges::StopFollowing()
{
    itimerspec never{};
    timerfd_settime(timerFd_, 0, &never, nullptr);
}

bool StoreChanges::Changed()
{
    std::uint64_t ticks = 0;
    if (read(timerFd_, &ticks, sizeof ticks) == sizeof ticks && (ticksLeft_ -= ticks) <= 0)
        StopFollowing();
    bool written = FilesWritten();
    if (written)
        Follow();
    auto version = store_.DataVersion();
    bool committed = version != version_;
    version_ = version;
    // A version that cannot be read tells nothing: a write then counts by itself.
    return committed || (written && !version);
}

} // namespace desktop::screen
