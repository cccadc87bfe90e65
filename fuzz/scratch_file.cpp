/*
 * Gives fuzz inputs a place on disk: the first ScratchDir call makes one temporary directory, and
 * the static object behind it removes it at normal exit. An abort skips that removal.
 */
#include "scratch_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

class Scratch {
  public:
    Scratch()
    {
        // mkdtemp replaces the X's in this string's own buffer, which then holds the real path.
        std::string pattern = (fs::temp_directory_path() / "wpt-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: cannot make a scratch directory");
            std::abort(); // a harness without its directory cannot test anything
        }
        path_ = pattern;
    }
    ~Scratch()
    {
        // The error_code form reports failure without throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path &Path() const { return path_; }

  private:
    fs::path path_;
};

} // namespace

const fs::path &ScratchDir()
{
    static const Scratch scratch;
    return scratch.Path();
}

fs::path WriteScratchFile(const char *name, const std::uint8_t *data, std::size_t size)
{
    // `name` must be relative: an absolute path would replace the scratch directory here.
    fs::path path = ScratchDir() / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::perror("fuzz: cannot write the input");
        std::abort();
    }
    return path;
}

void ClearScratchDir()
{
    // The directory itself stays, since ScratchDir makes it only once.
    for (const fs::directory_entry &entry : fs::directory_iterator(ScratchDir()))
        fs::remove_all(entry.path());
}

} // namespace fuzz
