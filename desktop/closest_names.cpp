/*
 * Suggests known names for a mistyped one. ClosestNames compares case-folded text by edit distance
 * and returns at most three candidates in their own spelling, nearest first; DidYouMean joins them
 * into a hint.
 */
#include "closest_names.h"

#include <algorithm>
#include <cctype>

#include "base/printable_text.h"

namespace desktop {
namespace {

std::string Folded(std::string_view text)
{
    std::string folded(text);
    for (char &c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Edits from one text to the other: letters replaced, left out, added, or two next to each
// other swapped.
std::size_t Distance(const std::string &a, const std::string &b)
{
    // d[i][j] is the number of edits between the first i letters of a and the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // A swap costs one edit: "form" to "from" is 1, where two replacements would make it
            // 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

std::vector<std::string> ClosestNames(std::string_view name, std::span<const std::string> names)
{
    constexpr std::size_t kMost = 3;
    const std::string wanted = Folded(name);
    // About one edit in three letters still reads as the same name.
    const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 3);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string &candidate : names) {
        std::string folded = Folded(candidate);
        std::size_t distance = Distance(wanted, folded);
        // Containment counts at any distance: "note" is 4 edits from "notebook" with 1 allowed,
        // yet it is kept.
        bool part = wanted.size() >= 3 && folded.find(wanted) != std::string::npos;
        if (distance <= allowed || part)
            near.emplace_back(distance, candidate);
    }
    // Pairs sort by distance, then by name, which puts duplicates side by side for unique.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    std::vector<std::string> closest;
    for (std::size_t i = 0; i < near.size() && i < kMost; ++i)
        closest.push_back(near[i].second);
    return closest;
}

std::string DidYouMean(std::string_view name, std::span<const std::string> names, bool quote)
{
    std::vector<std::string> closest = ClosestNames(name, names);
    std::string hint;
    for (std::size_t i = 0; i < closest.size(); ++i) {
        // Three names read "A, B or C". The first test comes first so that a single name gets the
        // opening words, not " or ".
        hint += i == 0 ? "; did you mean " : i + 1 == closest.size() ? " or " : ", ";
        hint += quote ? text::Quoted(closest[i]) : text::Printable(closest[i]);
    }
    return hint.empty() ? hint : hint + "?";
}

} // namespace desktop
