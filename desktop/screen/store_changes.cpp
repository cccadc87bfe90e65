#include "screen/store_changes.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace desktop::screen {

std::unique_ptr<StoreChanges> StoreChanges::Watch(const std::filesystem::path &directory)
{
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // A commit writes the database or its write-ahead log, which may come and go: the directory
    // is watched, and the names are looked at.
    if (inotify_add_watch(fd, directory.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<StoreChanges>(new StoreChanges(fd));
}

StoreChanges::~StoreChanges()
{
    close(fd_);
}

bool StoreChanges::Changed()
{
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
        for (char *at = buffer; at < buffer + n;) {
            auto *event = reinterpret_cast<inotify_event *>(at);
            if (event->len && std::strncmp(event->name, "desktop.db", 10) == 0)
                changed = true;
            at += sizeof(inotify_event) + event->len;
        }
    return changed;
}

} // namespace desktop::screen
