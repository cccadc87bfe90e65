/*
 * Copies raw bytes in and out of a window's words after one shared bounds check, so values need no
 * alignment.
 */
#include "win/window_words.h"

#include <cstring>

#include "win/window_tree.h"

namespace win {
namespace {

BYTE *WordAt(HWND hwnd, LONG index, std::size_t size)
{
    Window *window = Get(hwnd);
    // Negative indexes are refused before the cast would make them huge. With 8 bytes, index 4 and
    // size 4 fit; index 5 does not.
    if (!window || index < 0 || static_cast<std::size_t>(index) + size > window->words.size())
        return nullptr;
    return window->words.data() + index;
}

} // namespace

bool SetWindowWord(HWND hwnd, LONG index, const void *value, std::size_t size)
{
    BYTE *word = WordAt(hwnd, index, size);
    if (!word)
        return false;
    std::memcpy(word, value, size);
    return true;
}

bool QueryWindowWord(HWND hwnd, LONG index, void *value, std::size_t size)
{
    const BYTE *word = WordAt(hwnd, index, size);
    if (!word)
        return false;
    std::memcpy(value, word, size);
    return true;
}

} // namespace win
