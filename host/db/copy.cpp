#include "db/copy.h"

#include <sqlite3.h>

namespace db {

bool CopyDatabase(Connection &from, Connection &to, std::string *error)
{
    sqlite3_backup *backup = sqlite3_backup_init(to.db_.get(), "main", from.db_.get(), "main");
    if (!backup) {
        if (error)
            *error = to.LastError();
        return false;
    }
    // All pages in one step: the source is read under one read transaction, one snapshot.
    int stepped = sqlite3_backup_step(backup, -1);
    int finished = sqlite3_backup_finish(backup);
    if (stepped == SQLITE_DONE && finished == SQLITE_OK)
        return true;
    if (error)
        *error = sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished);
    return false;
}

} // namespace db
