// The display lists of the windows shown, written as files into a directory the environment
// names (WPSCREEN_DISPLAY_LISTS), one file per window named by its handle: for a program that
// plays the user of another process's screen (the tests of a whole desktop process) and cannot
// read its memory. Off unless the environment asks for it; then nothing is serialised or
// written.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "screen/display_item.h"

namespace screen {

class DisplayListFiles {
  public:
    static std::optional<DisplayListFiles> FromEnvironment();

    // Replaces the window's file at once: a reader sees the old list or the new, never a part.
    void Write(HWND hwnd, const std::vector<DisplayItem> &items) const;
    void Remove(HWND hwnd) const;

  private:
    explicit DisplayListFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::filesystem::path dir_;
};

} // namespace screen
