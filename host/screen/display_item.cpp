/*
 * Turns display items into tab-separated text and back, through one table of names read in both
 * directions. Serialize writes twelve fields and a line end per item; ParseDisplayList cuts the
 * text at the same separators and takes a list whole or not at all. Tabs and line ends inside a
 * text would shift the fields, so they are blanked on the way out, and such a text comes back with
 * blanks in their place.
 */
#include "screen/display_item.h"

#include <array>
#include <charconv>
#include <utility>

namespace screen {
namespace {

// A new ItemKind needs a row here. Without one KindName writes "?", which KindFromName doesn't
// know, and a single such item makes ParseDisplayList refuse the whole list.
constexpr std::array<std::pair<ItemKind, std::string_view>, 27> kNames = {{
    {ItemKind::Frame, "frame"},
    {ItemKind::TitleBar, "titlebar"},
    {ItemKind::Close, "close"},
    {ItemKind::Client, "client"},
    {ItemKind::Container, "container"},
    {ItemKind::Record, "record"},
    {ItemKind::RecordLabel, "recordlabel"},
    {ItemKind::ScrollBar, "scrollbar"},
    {ItemKind::Thumb, "thumb"},
    {ItemKind::Static, "static"},
    {ItemKind::GroupBox, "groupbox"},
    {ItemKind::CheckBox, "checkbox"},
    {ItemKind::Button, "button"},
    {ItemKind::DropDown, "dropdown"},
    {ItemKind::Notebook, "notebook"},
    {ItemKind::Tab, "tab"},
    {ItemKind::Arrow, "arrow"},
    {ItemKind::StatusLine, "statusline"},
    {ItemKind::Page, "page"},
    {ItemKind::Menu, "menu"},
    {ItemKind::MenuItem, "menuitem"},
    {ItemKind::List, "list"},
    {ItemKind::ListItem, "listitem"},
    {ItemKind::EntryField, "entryfield"},
    {ItemKind::EntrySelection, "entryselection"},
    {ItemKind::Cursor, "cursor"},
    {ItemKind::DragOutline, "dragoutline"},
}};

std::string OneLine(std::string text)
{
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Separators side by side or at either end give empty fields: "a\t\tb" gives three, an empty line
// one. ParseDisplayList relies on this, as empty texts count towards its twelve fields. The views
// point into the characters of `line` and must not outlive them.
std::vector<std::string_view> Split(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

// True when the whole field is a number that fits T. from_chars stops at the first character it
// can't use, so "12x" leaves `end` short of the field's end and is refused, as are an empty field
// and a value out of range.
template <typename T> bool Number(std::string_view field, T &value)
{
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

} // namespace

std::string_view KindName(ItemKind kind)
{
    for (const auto &[k, name] : kNames)
        if (k == kind)
            return name;
    return "?";
}

std::optional<ItemKind> KindFromName(std::string_view name)
{
    for (const auto &[kind, n] : kNames)
        if (n == name)
            return kind;
    return std::nullopt;
}

std::string Serialize(const std::vector<DisplayItem> &items)
{
    std::string out;
    for (const DisplayItem &item : items) {
        const Rect &r = item.rect;
        out += std::string(KindName(item.kind)) + '\t' + std::to_string(item.hwnd) + '\t' +
               std::to_string(r.x) + '\t' + std::to_string(r.y) + '\t' + std::to_string(r.cx) +
               '\t' + std::to_string(r.cy) + '\t' + std::to_string(item.state) + '\t' +
               std::to_string(item.index) + '\t' + std::to_string(item.id) + '\t' +
               std::to_string(item.level) + '\t' + OneLine(item.text) + '\t' + OneLine(item.text2) +
               '\n';
    }
    return out;
}

std::optional<std::vector<DisplayItem>> ParseDisplayList(std::string_view text)
{
    std::vector<DisplayItem> items;
    for (std::string_view line : Split(text, '\n')) {
        // The line end after the last item leaves an empty piece, which is no item.
        if (line.empty())
            continue;
        std::vector<std::string_view> f = Split(line, '\t');
        if (f.size() != 12)
            return std::nullopt;
        DisplayItem item;
        std::optional<ItemKind> kind = KindFromName(f[0]);
        if (!kind || !Number(f[1], item.hwnd) || !Number(f[2], item.rect.x) ||
            !Number(f[3], item.rect.y) || !Number(f[4], item.rect.cx) ||
            !Number(f[5], item.rect.cy) || !Number(f[6], item.state) || !Number(f[7], item.index) ||
            !Number(f[8], item.id) || !Number(f[9], item.level))
            return std::nullopt;
        item.kind = *kind;
        item.text = f[10];
        item.text2 = f[11];
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace screen
