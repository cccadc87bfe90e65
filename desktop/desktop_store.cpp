/*
 * Opens a desktop's database, from its file or from a copy in memory, and keeps the one connection
 * that the folders, the classes, the profile and the objects are all worked on through. Both ways
 * of opening check the database first and end in Serve, which hands the connection to the profile
 * and the object store; the destructor takes it back from them. Each write here runs in a
 * transaction of its own, and BeginChanges and CommitChanges put a whole command's writes in one.
 */
#include "desktop_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "base/printable_text.h"
#include "db/transaction.h"
#include "desktop_database.h"
#include "desktop_schema.h"
#include "profile/prf_host.h"
#include "shell/shell_host.h"

namespace desktop
{
namespace
{

// Existing desktops are found by this name alone: with another one, Open would see no desktop in
// their directories.
constexpr const char *kDatabaseName = "desktop.db";
constexpr std::string_view kSelectClasses = "SELECT name, module FROM classes ORDER BY name";
// A class has one row. Registering a name again keeps the row and replaces its module, since
// `excluded` is the row that could not be inserted.
constexpr std::string_view kUpsertClass =
    "INSERT INTO classes (name, module) VALUES (?1, ?2)"
    " ON CONFLICT (name) DO UPDATE SET module = excluded.module";
// SQLite gives a new row a rowid one above the highest, so this is the order of making. After rows
// 1, 2, 3 lose row 3, the next folder gets 3 and is still last.
constexpr std::string_view kSelectFolders = "SELECT name FROM folders ORDER BY rowid";
constexpr std::string_view kSelectFolder = "SELECT 1 FROM folders WHERE name = ?1";
constexpr std::string_view kInsertFolder = "INSERT INTO folders (name) VALUES (?1)";
constexpr std::string_view kDeleteFolder = "DELETE FROM folders WHERE name = ?1";

// Makes the desktop directory when there is none, private to the user: it holds the user's
// profile. A directory that is there already is left as the user made it.
bool MakeDirectory(const std::filesystem::path &directory, std::string &error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(directory, ec))
        return true;
    // The look at a missing directory may leave its error in `ec`. With no parent to make, nothing
    // else would clear it, and the mkdir below would be skipped.
    ec.clear();
    // Only the parents are made with default permissions; the last directory is left to mkdir for
    // its mode. "a/b/" becomes "a/b", whose parent "a" is made here; a plain "desk" has an empty
    // parent and needs none.
    std::filesystem::path parent = directory.lexically_normal();
    if (!parent.has_filename()) // "dir/" names the directory "dir"
        parent = parent.parent_path();
    parent = parent.parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    // EEXIST is no failure: another process may have made the directory since the look above.
    if (!ec && mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        ec.assign(errno, std::generic_category());
    if (ec) {
        error = "cannot make the desktop directory " + directory.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::string NoDesktop(const std::filesystem::path &directory)
{
    return "no desktop in " + text::Quoted(directory.string()) +
           ": make one with 'wpdesk init', or with a command that writes (create, folder, "
           "register)";
}

// A desktop whose schema holds what wpdesk did not make is not written to: a trigger or a view
// there would act on wpdesk's writes.
bool RefuseForeignSchema(const std::filesystem::path &file, db::Connection &conn,
                         std::string &error)
{
    // True means that the caller may go on. When the schema can't be read, `foreign` is empty of a
    // value and `error` already holds the reason, so it is passed on unchanged.
    auto foreign = ForeignSchemaObjects(conn, error);
    if (foreign && foreign->empty())
        return true;
    if (foreign) {
        error = file.string() + " holds what wpdesk did not make (";
        for (std::size_t i = 0; i < foreign->size(); ++i)
            error += (i ? ", " : "") + (*foreign)[i];
        error += "); nothing is written to it. Run `wpdesk check` for a report, and restore the "
                 "desktop from a copy";
    }
    return false;
}

} // namespace

DesktopStore::DesktopStore(std::filesystem::path directory, std::filesystem::path file,
                           db::Connection conn, bool made)
    : directory_(std::move(directory)), file_(std::move(file)), conn_(std::move(conn)), made_(made)
{
}

// Runs before the members are destroyed, so the profile and the object store are told to let go
// while `conn_` still exists. Neither call names a desktop: what they clear is whatever is set at
// that moment.
DesktopStore::~DesktopStore()
{
    shell::SetObjectStore(nullptr);
    PrfSetUserProfileLocation(nullptr);
}

std::unique_ptr<DesktopStore> DesktopStore::Open(const std::filesystem::path &directory,
                                                 const std::string &classLibrary, bool make,
                                                 std::string &error)
{
    std::filesystem::path file = directory / kDatabaseName;
    // Commands that only read see whether there is a desktop without making anything.
    std::error_code ec;
    // Any failure to look at the directory counts as no desktop here, as `ec` is not read.
    if (!make && !std::filesystem::is_directory(directory, ec)) {
        error = NoDesktop(directory);
        return nullptr;
    }
    if (make && !MakeDirectory(directory, error))
        return nullptr;
    std::optional<db::Connection> conn;
    FileCheck check = CheckDesktopFile(file, error, &conn);
    if (check == FileCheck::kRefused || check == FileCheck::kDamaged)
        return nullptr;
    // Checked only for a command that may write; a reader can still open such a desktop. `conn`
    // holds a connection here because the check found a desktop.
    if (check == FileCheck::kDesktop && make && !RefuseForeignSchema(file, *conn, error))
        return nullptr;
    bool made = check == FileCheck::kEmpty;
    if (made && !make) {
        error = NoDesktop(directory);
        return nullptr;
    }
    if (made && !MakeDesktop(file, classLibrary, error))
        return nullptr;
    // The check leaves a connection only for a desktop that was already there, so a new one is
    // opened now. If either way fails, `conn` is empty and `error` has the cause.
    if (made)
        conn = db::Connection::Open(file.string(), &error);
    else if (!conn->KeepLog(file.string(), &error))
        conn.reset();
    if (!conn)
        return nullptr;
    return Serve(directory, std::move(file), std::move(*conn), made, error);
}

std::unique_ptr<DesktopStore> DesktopStore::OpenCopy(const std::filesystem::path &file,
                                                     std::span<const std::byte> bytes,
                                                     std::string &error)
{
    std::optional<db::Connection> conn;
    FileCheck check = CheckDesktopCopy(file, bytes, error, conn);
    if (check == FileCheck::kEmpty)
        error = NoDesktop(file.parent_path());
    // The order matters: `*conn` may be used only once the check has said kDesktop.
    if (check != FileCheck::kDesktop || !RefuseForeignSchema(file, *conn, error))
        return nullptr;
    return Serve(file.parent_path(), file, std::move(*conn), false, error);
}

std::unique_ptr<DesktopStore> DesktopStore::Serve(const std::filesystem::path &directory,
                                                  std::filesystem::path file, db::Connection conn,
                                                  bool made, std::string &error)
{
    // The profile and the objects are worked on through the desktop's own connection, so that a
    // command's changes to all of them are committed at once (see BeginChanges).
    if (!PrfSetUserProfileLocation(file.c_str(), conn.Share(), &error))
        return nullptr;
    // The profile is already set by now, so a failure here has to unset it: no DesktopStore exists
    // whose destructor would.
    if (!shell::SetObjectStore(file.c_str(), conn.Share(), &error)) {
        PrfSetUserProfileLocation(nullptr);
        return nullptr;
    }
    return std::unique_ptr<DesktopStore>(
        new DesktopStore(directory, std::move(file), std::move(conn), made));
}

bool DesktopStore::Upgrade(std::string &error)
{
    return UpgradeDesktop(conn_, error);
}

std::unique_ptr<db::Transaction> DesktopStore::BeginChanges()
{
    // On a file that cannot be written the transaction would only read: each write then fails
    // on its own, with its cause.
    auto changes = std::make_unique<db::Transaction>(conn_);
    // Returning null destroys the transaction just begun, so the caller's writes don't run inside
    // it.
    if (!*changes || !conn_.InWriteTransaction())
        return nullptr;
    return changes;
}

bool DesktopStore::CommitChanges(std::unique_ptr<db::Transaction> changes, std::string &error)
{
    // The transaction is owned here and ends with this call, whether or not the commit succeeds.
    if (!changes || changes->Commit())
        return true;
    error = "cannot store the changes: " + conn_.LastError();
    return false;
}

std::vector<ClassEntry> DesktopStore::Classes()
{
    std::vector<ClassEntry> classes;
    auto stmt = conn_.Cached(kSelectClasses);
    // A failed step ends the loop as the last row does. The texts are copied because SQLite keeps
    // a column's text only until the next step.
    while (stmt && stmt->Step() == db::StepResult::Row)
        classes.push_back({std::string(stmt->TextColumn(0)), std::string(stmt->TextColumn(1))});
    return classes;
}

bool DesktopStore::RegisterClass(const ClassEntry &entry, std::string &error)
{
    db::Transaction txn(conn_);
    bool written = false;
    if (txn) {
        auto stmt = conn_.Cached(kUpsertClass);
        written = stmt && stmt->Bind(1, entry.name) && stmt->Bind(2, entry.module) &&
                  stmt->Step() == db::StepResult::Done;
    }
    // The statement has gone out of scope before the commit. Without a commit, `txn` ends
    // uncommitted on return.
    if (!written || !txn.Commit()) {
        error = "cannot register the class " + entry.name + ": " + conn_.LastError();
        return false;
    }
    return true;
}

std::vector<std::string> DesktopStore::Folders()
{
    std::vector<std::string> folders;
    auto stmt = conn_.Cached(kSelectFolders);
    while (stmt && stmt->Step() == db::StepResult::Row)
        folders.emplace_back(stmt->TextColumn(0));
    return folders;
}

bool DesktopStore::HasFolder(const std::string &name)
{
    auto stmt = conn_.Cached(kSelectFolder);
    return stmt && stmt->Bind(1, name) && stmt->Step() == db::StepResult::Row;
}

std::optional<std::int64_t> DesktopStore::DataVersion()
{
    // SQLite leaves this number alone for commits made on the same connection, and only values
    // read on one connection can be compared with each other.
    auto stmt = conn_.Cached("PRAGMA data_version");
    if (!stmt || stmt->Step() != db::StepResult::Row)
        return std::nullopt;
    return stmt->IntColumn(0);
}

bool DesktopStore::AddFolder(const std::string &name, std::string &error)
{
    return WriteFolder(kInsertFolder, name, "make", error);
}

bool DesktopStore::DeleteFolder(const std::string &name, std::string &error)
{
    return WriteFolder(kDeleteFolder, name, "delete", error);
}

bool DesktopStore::WriteFolder(std::string_view statement, const std::string &name,
                               const char *doing, std::string &error)
{
    db::Transaction txn(conn_);
    bool written = false;
    if (txn) {
        auto stmt = conn_.Cached(statement);
        // Deleting a name that has no row also ends in Done, so it counts as success.
        written = stmt && stmt->Bind(1, name) && stmt->Step() == db::StepResult::Done;
    }
    if (!written || !txn.Commit()) {
        error = std::string("cannot ") + doing + " the folder " + text::Quoted(name) + ": " +
                conn_.LastError();
        return false;
    }
    return true;
}

bool DesktopStore::Damaged() const
{
    return conn_.Damaged();
}

} // namespace desktop
