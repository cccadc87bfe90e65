// The interactive shell's history, kept in the desktop's directory beside the desktop it names:
// the lines typed there name that desktop's objects and folders. One line a command; each line
// is appended as it is entered, so that two shells on one desktop both keep theirs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

class ShellHistory {
  public:
    explicit ShellHistory(std::filesystem::path file) : file_(std::move(file)) {}

    // The lines kept, oldest first, at most kKept of them; a file grown past twice that is cut
    // back to them. Nothing, with `error` set, when the file is there but cannot be read.
    std::vector<std::string> Load(std::string &error);
    // Adds a line; false with `error` set when it cannot be written.
    bool Append(const std::string &line, std::string &error);

    static constexpr std::size_t kKept = 1000;

  private:
    bool Rewrite(const std::vector<std::string> &lines, std::string &error);

    std::filesystem::path file_;
};

} // namespace desktop
