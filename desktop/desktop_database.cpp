#include "desktop_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "db/transaction.h"

namespace desktop
{
namespace
{

// The database's application id marks a desktop ("WPDk"); the user version is the layout of the
// desktop's own tables.
constexpr std::int64_t kApplicationId = 0x5750446B;
constexpr std::int64_t kLayoutVersion = 1;

constexpr const char *kMakeDesktop = "PRAGMA application_id = 1464878187;"
                                     "PRAGMA user_version = 1;"
                                     "CREATE TABLE classes ("
                                     " name TEXT PRIMARY KEY,"
                                     " module TEXT NOT NULL);"
                                     "CREATE TABLE folders ("
                                     " name TEXT PRIMARY KEY);"
                                     "INSERT INTO folders (name) VALUES ('Desktop'), ('Programs')";
static_assert(kApplicationId == 1464878187);
constexpr std::string_view kRegisterClass = "INSERT INTO classes (name, module) VALUES (?1, ?2)";

struct CloseDatabase {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// Long enough for another wpdesk's write to end; reading waits for it instead of failing.
constexpr int kBusyTimeoutMs = 5000;

struct Mark {
    std::int64_t applicationId = 0;
    std::int64_t layoutVersion = 0;
    std::int64_t tables = 0;
};

// Why the file cannot be read, as the user is told it.
std::string Unreadable(const std::filesystem::path &file, sqlite3 *db)
{
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    switch (db ? sqlite3_errcode(db) : SQLITE_NOMEM) {
    case SQLITE_NOTADB:
        return file.string() + " is not a desktop: " + why;
    case SQLITE_CORRUPT:
        return file.string() + " is damaged: " + why;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return file.string() + " is busy: another program has held it for too long";
    default:
        return file.string() + ": " + why;
    }
}

std::optional<Mark> ReadMark(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    std::optional<Mark> mark;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT application_id FROM pragma_application_id),"
                           " (SELECT user_version FROM pragma_user_version),"
                           " (SELECT count(*) FROM sqlite_schema)",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        mark = Mark{sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1),
                    sqlite3_column_int64(stmt, 2)};
    sqlite3_finalize(stmt);
    return mark;
}

// PRAGMA quick_check's verdict on one line: "ok" for a whole database; nothing when it cannot
// run.
std::optional<std::string> QuickCheck(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    std::optional<std::string> verdict;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        verdict = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        std::replace(verdict->begin(), verdict->end(), '\n', ' ');
    }
    sqlite3_finalize(stmt);
    return verdict;
}

} // namespace

FileCheck CheckDesktopFile(const std::filesystem::path &file, std::string &error)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec == std::errc::no_such_file_or_directory || (!ec && size == 0))
        return FileCheck::kEmpty;
    if (ec) {
        error = file.string() + ": " + ec.message();
        return FileCheck::kRefused;
    }

    sqlite3 *handle = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    Database db(handle);
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    auto mark = rc == SQLITE_OK ? ReadMark(handle) : std::nullopt;
    if (!mark) {
        error = Unreadable(file, handle);
        return FileCheck::kRefused;
    }
    if (mark->applicationId == 0 && mark->tables == 0)
        return FileCheck::kEmpty; // another wpdesk is making it a desktop right now
    if (mark->applicationId != kApplicationId) {
        error = file.string() + " is not a desktop: it is a database of another program";
        return FileCheck::kRefused;
    }
    if (mark->layoutVersion != kLayoutVersion) {
        error = file.string() + " is a desktop of another version of wpdesk (layout " +
                std::to_string(mark->layoutVersion) + ")";
        return FileCheck::kRefused;
    }
    auto verdict = QuickCheck(handle);
    if (verdict == "ok")
        return FileCheck::kDesktop;
    error = verdict ? file.string() + " is damaged: " + *verdict : Unreadable(file, handle);
    return FileCheck::kRefused;
}

bool MakeDesktop(db::Connection &conn, const std::string &classLibrary, std::string &error)
{
    db::Transaction txn(conn);
    if (!txn) {
        error = "cannot make a new desktop: " + conn.LastError();
        return false;
    }
    // Read inside the transaction: two processes making the same new desktop take turns.
    auto mark = conn.Prepare("SELECT (SELECT application_id FROM pragma_application_id),"
                             " (SELECT count(*) FROM sqlite_schema)");
    if (!mark || mark->Step() != db::StepResult::Row) {
        error = "cannot make a new desktop: " + conn.LastError();
        return false;
    }
    std::int64_t id = mark->IntColumn(0), tables = mark->IntColumn(1);
    mark.reset();
    if (id == kApplicationId)
        return true;
    if (id != 0 || tables != 0) {
        error = "the new desktop's database got other contents; it is not a desktop";
        return false;
    }
    bool made = conn.Execute(kMakeDesktop);
    if (auto registration = made ? conn.Prepare(kRegisterClass) : std::nullopt)
        made = registration->Bind(1, "WPTessik") && registration->Bind(2, classLibrary) &&
               registration->Step() == db::StepResult::Done;
    else
        made = false;
    if (!made || !txn.Commit()) {
        error = "cannot make a new desktop: " + conn.LastError();
        return false;
    }
    return true;
}

} // namespace desktop
