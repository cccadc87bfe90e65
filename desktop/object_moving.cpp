/*
 * Refiles one stored object in steps that each can end the move: find the folder, read the object,
 * set its folder and save it.
 */
#include "object_moving.h"

#include "base/printable_text.h"
#include "shell/shell_host.h"

namespace desktop {

bool MoveObject(Session &session, const shell::ObjectRecord &record, const std::string &folder,
                LiveViews views, std::string &error)
{
    // Checked before the object is read, so that an unknown folder name closes no views.
    if (!session.Store().HasFolder(folder)) {
        error = "no folder " + text::Quoted(folder) + " on this desktop";
        return false;
    }
    WPObject *obj = views == LiveViews::Close ? session.FreshObject(record, error)
                                              : session.Object(record, error);
    if (!obj)
        return false;
    if (!shell::SetObjectFolder(obj, folder) || !shell::SaveObject(obj, &error)) {
        error = "cannot move " + text::Quoted(record.title) + ": " + error;
        return false;
    }
    return true;
}

} // namespace desktop
