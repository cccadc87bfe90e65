/* A disk with no room left, for the files a test names: preloaded into a program under test
 * (LD_PRELOAD), it fails every write to a file whose path ends in $WPT_FULL_DISK_FOR with ENOSPC,
 * as a full disk does. Writes to any other file, and every write while the variable is unset, go
 * through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int IsFull(int fd)
{
    const char *suffix = getenv("WPT_FULL_DISK_FOR");
    if (!suffix || !*suffix)
        return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return 0;
    path[length] = '\0';
    size_t wanted = strlen(suffix);
    return (size_t)length >= wanted && strcmp(path + length - wanted, suffix) == 0;
}

#define FULL_OR_NEXT(name, ...)                                                                    \
    if (IsFull(fd)) {                                                                              \
        errno = ENOSPC;                                                                            \
        return -1;                                                                                 \
    }                                                                                              \
    static __typeof__(name) *next;                                                                 \
    if (!next)                                                                                     \
        next = (__typeof__(name) *)dlsym(RTLD_NEXT, #name);                                        \
    return next(__VA_ARGS__)

ssize_t write(int fd, const void *buffer, size_t count)
{
    FULL_OR_NEXT(write, fd, buffer, count);
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    FULL_OR_NEXT(pwrite, fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off64_t offset)
{
    FULL_OR_NEXT(pwrite64, fd, buffer, count, offset);
}
