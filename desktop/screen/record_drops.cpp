/*
 * Decides what a dropped icon does from the entries and folder names alone, and changes nothing
 * itself. The drop is first reduced to one target folder, then folders and objects are judged by
 * separate rules.
 */
#include "screen/record_drops.h"

#include "base/printable_text.h"

namespace desktop::screen {
namespace {

bool IsFolder(const FolderEntry &entry)
{
    return !entry.object;
}

// A folder and an object never match: objects compare by id, two folders by their folder string.
bool Same(const FolderEntry &a, const FolderEntry &b)
{
    if (a.object || b.object)
        return a.object && b.object && a.object->id == b.object->id;
    return a.folder == b.folder;
}

DropAction Refused(std::string error)
{
    return {DropAction::Kind::Refuse, "", std::move(error)};
}

} // namespace

DropAction DropActionFor(const FolderEntry &dragged, const std::string &from,
                         const std::string &into, const std::optional<FolderEntry> &onto)
{
    // Let go over itself, the icon was only nudged.
    if (onto && Same(*onto, dragged))
        return {into == from ? DropAction::Kind::Place : DropAction::Kind::Nothing, "", ""};
    // An object of A let go in A's window over the icon of folder B gets target B and moves; over
    // another object's icon the target stays A, so it is only placed.
    const std::string target = onto && IsFolder(*onto) ? onto->folder : into;
    if (IsFolder(dragged)) {
        if (target == dragged.folder)
            return Refused("the folder " + text::Quoted(dragged.folder) +
                           " cannot be put into itself");
        if (target != from)
            return Refused("the folder " + text::Quoted(dragged.folder) +
                           " cannot be put into the folder " + text::Quoted(target) +
                           ": folders lie on the desktop");
        return {DropAction::Kind::Place, "", ""};
    }
    if (target == dragged.object->folder)
        return {into == from && target == into ? DropAction::Kind::Place
                                               : DropAction::Kind::Nothing,
                "", ""};
    return {DropAction::Kind::Move, target, ""};
}

} // namespace desktop::screen
