#include "shell_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

std::string Why(const std::filesystem::path &file)
{
    return "cannot write the shell's history " + file.string() + ": " + std::strerror(errno);
}

// Writes all of `text` to the descriptor, which is closed.
bool WriteAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int saved = errno;
            close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return close(fd) == 0;
}

// Reads the whole file open on the descriptor, which is closed.
bool ReadAll(int fd, std::string &text)
{
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int saved = errno;
            close(fd);
            errno = saved;
            return n == 0;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

std::vector<std::string> ShellHistory::Load(std::string &error)
{
    std::vector<std::string> lines;
    // A link is never followed: the directory is the user's, and a link there leads elsewhere.
    int fd = open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    std::string text;
    if (fd >= 0 && !ReadAll(fd, text))
        fd = -1;
    if (fd < 0) {
        if (errno != ENOENT)
            error =
                "cannot read the shell's history " + file_.string() + ": " + std::strerror(errno);
        return lines;
    }
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at)
            lines.emplace_back(text, at, end - at);
        at = end + 1;
    }
    std::size_t read = lines.size();
    if (read > kKept)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(kKept));
    if (read > 2 * kKept)
        Rewrite(lines, error);
    return lines;
}

bool ShellHistory::Append(const std::string &line, std::string &error)
{
    // O_APPEND: the lines of two shells interleave whole.
    int fd = open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || !WriteAll(fd, line + "\n")) {
        error = Why(file_);
        return false;
    }
    return true;
}

bool ShellHistory::Rewrite(const std::vector<std::string> &lines, std::string &error)
{
    // A name of its own, made afresh: a file or link planted under a known name is never written.
    std::string temporary = file_.string() + ".XXXXXX";
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Why(file_);
        return false;
    }
    if (!WriteAll(fd, text) || rename(temporary.c_str(), file_.c_str()) != 0) {
        error = Why(file_);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace desktop
