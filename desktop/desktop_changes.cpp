/*
 * Checks and carries out changes to stored objects and folders. Each change tests what it can
 * before it touches anything: first the form of the names, then clashes and the state of the
 * desktop, and only then does it call the shell or the session's store. Objects are looked up
 * through the shell and folders through the store, and because the two share one set of names,
 * both are asked. New and copied objects are handed to the session at the end, and a deleted one
 * is released from it first.
 */
#include "desktop_changes.h"

#include <algorithm>

#include "base/printable_text.h"
#include "class_loading.h"
#include "closest_names.h"
#include "folder_places.h"
#include "shell/setup_string.h"

namespace desktop {
namespace {

using text::Quoted;

// For refusals that depend on the desktop as it is now; those for malformed input are built in
// place with the usage flag set.
Refusal Failed(std::string message)
{
    return {std::move(message), false};
}

bool Taken(Session &session, const std::string &name)
{
    return shell::FindObject(name) || session.Store().HasFolder(name);
}

} // namespace

// An object may keep its own title, since a match with the id `self` is let through. With 0 any
// object of that name refuses it.
std::optional<Refusal> NameRefusal(Session &session, const std::string &name, shell::ObjectId self)
{
    if (std::string problem = shell::TitleProblem(name); !problem.empty())
        return Refusal{problem, true};
    if (auto other = shell::FindObject(name); other && other->id != self)
        return Failed("an object " + Quoted(name) + " exists already");
    if (session.Store().HasFolder(name))
        return Failed("a folder " + Quoted(name) +
                      " exists already; an object and a folder cannot share a name");
    return std::nullopt;
}

std::optional<Refusal> SetupRefusal(Session &session, SOMClass *cls, const std::string &setup,
                                    shell::ObjectId self)
{
    // The allowed keys depend on the class, which is why callers load the class before they come
    // here.
    auto keys = shell::SetupKeysOf(cls);
    if (std::string problem = shell::SetupStringProblem(setup, keys); !problem.empty()) {
        std::string known;
        for (std::string_view key : keys)
            known += (known.empty() ? "" : ", ") + std::string(key);
        return Refusal{"setup string refused: " + problem +
                           "; it is KEY=value;KEY=value... with the keys " + known,
                       true};
    }
    // Parsed only after the form was accepted above, so the result is used without a test.
    auto values = shell::ParseSetupString(setup.c_str());
    // A TITLE in the setup string is a second way to name the object, so it has to pass the same
    // rules as a title given directly.
    if (auto title = values->find("TITLE"); title != values->end())
        return NameRefusal(session, title->second, self);
    return std::nullopt;
}

// Nothing is stored until the title, the folder, the class and the setup string have passed, in
// that order. `why` is written only when null is returned.
WPObject *CreateStoredObject(Session &session, const std::string &className,
                             const std::string &title, const std::string &folder,
                             const std::string &setup, Refusal &why)
{
    if (auto refused = NameRefusal(session, title, 0)) {
        why = *refused;
        return nullptr;
    }
    if (!session.Store().HasFolder(folder)) {
        why = Failed("no folder " + Quoted(folder) + " on this desktop" +
                     DidYouMean(folder, session.Store().Folders()));
        return nullptr;
    }
    std::string error;
    SOMClass *cls = LoadClass(className, error);
    if (!cls) {
        why = Failed(error);
        return nullptr;
    }
    if (auto refused = SetupRefusal(session, cls, setup, 0)) {
        why = *refused;
        return nullptr;
    }
    WPObject *obj = shell::CreateObject(cls, title.c_str(), setup.c_str(), folder.c_str(), &error);
    if (!obj) {
        why = Failed("cannot create " + Quoted(title) + ": " + error);
        return nullptr;
    }
    session.Adopt(obj);
    return obj;
}

WPObject *CopyStoredObject(Session &session, const shell::ObjectRecord &record,
                           const std::string &title, Refusal &why)
{
    if (auto refused = NameRefusal(session, title, 0)) {
        why = *refused;
        return nullptr;
    }
    // The loaded class itself is not needed here, only the fact that it is loaded: CopyObject
    // finds the source by its id.
    std::string error;
    // Its class is loaded by name, as for any object restored.
    if (!LoadClass(record.className, error)) {
        why = Failed("cannot copy " + Quoted(record.title) + ": " + error);
        return nullptr;
    }
    WPObject *obj = shell::CopyObject(record.id, title.c_str(), &error);
    if (!obj) {
        why = Failed("cannot copy " + Quoted(record.title) + ": " + error);
        return nullptr;
    }
    session.Adopt(obj);
    return obj;
}

// The release comes before the deletion, so the views are closed even when the deletion then
// fails.
std::optional<std::string> DeleteStoredObject(Session &session, const shell::ObjectRecord &record)
{
    session.Release(record.id); // its open views close first
    if (!shell::DeleteObject(record.id))
        return "cannot delete " + Quoted(record.title);
    return std::nullopt;
}

// Applies the same rules as NameRefusal, but words them for a folder.
std::optional<Refusal> MakeFolder(Session &session, const std::string &name)
{
    if (std::string problem = shell::TitleProblem(name, "a folder's name"); !problem.empty())
        return Refusal{problem, true};
    if (session.Store().HasFolder(name))
        return Failed("a folder " + Quoted(name) + " exists already");
    if (shell::FindObject(name))
        return Failed("an object " + Quoted(name) +
                      " exists already; an object and a folder cannot share a name");
    std::string error;
    if (!session.Store().AddFolder(name, error))
        return Failed(error);
    return std::nullopt;
}

// Refuses the desktop folder, an unknown name and a folder that still holds objects. The
// remembered place and the window go only after the store has deleted the folder, so a failure
// leaves both alone.
std::optional<std::string> DeleteEmptyFolder(Session &session, const std::string &name)
{
    if (name == kDesktopFolder)
        return "the folder " + Quoted(name) + " is the desktop itself; it stays";
    if (!session.Store().HasFolder(name))
        return "no folder " + Quoted(name) + " on this desktop";
    auto objects = shell::ListObjects();
    auto inside =
        std::count_if(objects.begin(), objects.end(),
                      [&](const shell::ObjectRecord &record) { return record.folder == name; });
    if (inside > 0)
        return "the folder " + Quoted(name) + " holds " + std::to_string(inside) +
               (inside == 1 ? " object; move or delete it first"
                            : " objects; move or delete them first");
    std::string error;
    if (!session.Store().DeleteFolder(name, error))
        return error;
    ForgetFolderPlace(name);
    session.Windows().Close(name);
    return std::nullopt;
}

std::string FreeTitle(Session &session, const std::string &base)
{
    if (!Taken(session, base))
        return base;
    // "Clock (2)": the copy of it counts on from 2.
    std::string stem = base;
    // The loop below adds one before its first try, so a base without a number starts at "(2)".
    long number = 1;
    if (auto open = base.rfind(" ("); open != std::string::npos && base.ends_with(")")) {
        // For "Clock (12)" the length is 10 and " (" is found at 5, so two characters from
        // position 7 give "12". The closing bracket lies beyond " (", so the count cannot drop
        // below zero.
        std::string digits = base.substr(open + 2, base.size() - open - 3);
        // At most eight digits, which fit a long on any platform. Anything else in the brackets
        // belongs to the name: a copy of "Clock (old)" is "Clock (old) (2)".
        if (!digits.empty() && digits.size() < 9 &&
            std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            stem = base.substr(0, open);
            number = std::stol(digits);
        }
    }
    // Counts up past titles in use: with "Clock (2)" and "Clock (3)" both taken, a copy of the
    // first becomes "Clock (4)".
    std::string title;
    do
        title = stem + " (" + std::to_string(++number) + ")";
    while (Taken(session, title));
    return title;
}

} // namespace desktop
