/*
 * Provides a uniquely named directory that lives as long as its ScratchDir object, and helpers
 * that read and write whole files byte for byte.
 */
#include "scratch_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchDir::ScratchDir()
{
    // mkdtemp replaces the six X characters in place, so the pattern holds the real name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "wpt-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch directory");
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    // The error code overload reports a failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

std::string ScratchDir::Write(const std::string &name, const std::string &content) const
{
    std::string path = (path_ / name).string();
    WriteBytes(path, std::vector<char>(content.begin(), content.end()));
    return path;
}

std::vector<char> ReadBytes(const std::string &path)
{
    // A file that cannot be opened yields an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFile(const std::string &path)
{
    std::vector<char> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteBytes(const std::string &path, const std::vector<char> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
