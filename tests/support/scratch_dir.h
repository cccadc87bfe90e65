// A fresh directory for one test's files, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class ScratchDir
{
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::filesystem::path &Path() const { return path_; }
    // Writes `content` to the file `name` in the directory and returns its path.
    std::string Write(const std::string &name, const std::string &content) const;

  private:
    std::filesystem::path path_;
};

std::vector<char> ReadBytes(const std::string &path);
std::string ReadFile(const std::string &path);
void WriteBytes(const std::string &path, const std::vector<char> &bytes);
