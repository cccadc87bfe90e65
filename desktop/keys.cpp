/*
 * Turns key names into virtual key codes and back through one table, kKeys, so that what is typed,
 * listed and completed agrees. Shift is the odd one: listed as "Shift keys" but usually typed as
 * "Shift", which KeyWords and KeyFromName each allow for.
 */
#include "keys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "win/win.h"

namespace desktop
{
namespace
{

struct Key {
    std::string_view name;
    LONG vkey;
};

constexpr Key kKeys[] = {
    {"Shift keys", VK_SHIFT},
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
    {"F4", VK_F4},
    {"F5", VK_F5},
    {"F6", VK_F6},
    {"F7", VK_F7},
    {"F8", VK_F8},
    {"F9", VK_F9},
    {"F10", VK_F10},
    {"F11", VK_F11},
    {"F12", VK_F12},
};

bool SameLetters(std::string_view a, std::string_view b)
{
    // Given both ends, std::equal also compares lengths, so "F1" does not match "F10"; tolower
    // needs the cast, being undefined for negative chars.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string UnknownKey(std::string_view name)
{
    return "no key \"" + std::string(name) + "\": a key is Shift or one of F1 to F12";
}

std::vector<std::string> KeyWords()
{
    std::vector<std::string> words;
    // Without a blank, find gives npos and substr keeps the whole name, as for F1.
    for (const Key &key : kKeys) // "Shift keys" is typed "Shift"
        words.emplace_back(key.name.substr(0, key.name.find(' ')));
    return words;
}

std::optional<LONG> KeyFromName(std::string_view name)
{
    if (SameLetters(name, "Shift"))
        return VK_SHIFT;
    for (const Key &key : kKeys)
        if (SameLetters(name, key.name))
            return key.vkey;
    return std::nullopt;
}

std::string KeyName(ULONG vkey)
{
    for (const Key &key : kKeys)
        if (static_cast<ULONG>(key.vkey) == vkey)
            return std::string(key.name);
    char text[32];
    std::snprintf(text, sizeof text, "key 0x%02X", vkey);
    return text;
}

} // namespace desktop
