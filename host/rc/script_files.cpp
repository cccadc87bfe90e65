// The script and its headers read from the file system, as the build runs the compiler.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "rc/script_reader.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// The file's bytes, or nullopt with the reason in `error`.
std::optional<std::string> ReadWholeFile(const std::string &path, std::string &error)
{
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    std::string content;
    char buffer[4096];
    for (std::size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        content.append(buffer, n);
    if (!file || std::ferror(file.get())) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return content;
}

// One identity for every name of a file, links included, so that it is read once.
std::string Identity(const std::string &path)
{
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical.string();
}

std::optional<SourceFile> FindHeader(const std::vector<std::string> &includeDirs,
                                     const std::string &name, const Location &where)
{
    std::vector<fs::path> candidates{fs::path(where.file).parent_path() / name};
    for (const std::string &dir : includeDirs)
        candidates.push_back(fs::path(dir) / name);
    for (const fs::path &candidate : candidates) {
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            continue;
        std::string path = candidate.lexically_normal().string();
        std::string error;
        std::optional<std::string> content = ReadWholeFile(path, error);
        if (!content)
            throw ScriptError(where, "cannot read include \"" + name + "\": " + error);
        return SourceFile{path, Identity(path), std::move(*content)};
    }
    return std::nullopt;
}

} // namespace

Script ReadScript(const std::string &path, const std::vector<std::string> &includeDirs)
{
    std::string error;
    std::optional<std::string> content = ReadWholeFile(path, error);
    if (!content)
        throw std::runtime_error("cannot read " + path + ": " + error);
    return ReadScriptText({path, Identity(path), std::move(*content)},
                          [&includeDirs](const std::string &name, const Location &where) {
                              return FindHeader(includeDirs, name, where);
                          });
}

} // namespace rc
