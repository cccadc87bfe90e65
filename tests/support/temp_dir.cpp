/*
 * Makes a uniquely named directory under the system's temporary path and deletes it with its
 * contents on destruction.
 */
#include "temp_dir.h"

#include <stdlib.h>
#include <string>

#include <gtest/gtest.h>

namespace wpt {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "wpt-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
    else
        ADD_FAILURE() << "no temporary directory";
}

TempDir::~TempDir()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

} // namespace wpt
