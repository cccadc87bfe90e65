#include "shell_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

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

} // namespace

std::vector<std::string> ShellHistory::Load(std::string &error)
{
    std::vector<std::string> lines;
    std::ifstream in(file_);
    if (!in) {
        if (errno != ENOENT)
            error =
                "cannot read the shell's history " + file_.string() + ": " + std::strerror(errno);
        return lines;
    }
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(std::move(line));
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
    int fd = open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || !WriteAll(fd, line + "\n")) {
        error = Why(file_);
        return false;
    }
    return true;
}

bool ShellHistory::Rewrite(const std::vector<std::string> &lines, std::string &error)
{
    std::filesystem::path temporary = file_;
    temporary += ".new";
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || !WriteAll(fd, text) || rename(temporary.c_str(), file_.c_str()) != 0) {
        error = Why(file_);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace desktop
