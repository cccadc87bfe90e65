#include "desktop_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "db/transaction.h"
#include "desktop_schema.h"
#include "shell/shell_host.h"

namespace desktop
{
namespace
{

// The database's application id marks a desktop ("WPDk"); the user version is the layout of the
// desktop's own tables. Layout 1 gave a deleted object's id to the next one and kept an object's
// state scattered; layout 2 never gives an id twice and keeps an object's state together. Both
// have the same tables and columns, so that a command that only reads reads either as it is.
constexpr std::int64_t kApplicationId = 0x5750446B;
constexpr std::int64_t kOldestLayout = 1;
constexpr std::int64_t kLayoutVersion = 2;

constexpr const char *kMakeDesktop = "PRAGMA application_id = 1464878187;"
                                     "PRAGMA user_version = 2;"
                                     "CREATE TABLE classes ("
                                     " name TEXT PRIMARY KEY,"
                                     " module TEXT NOT NULL);"
                                     "CREATE TABLE folders ("
                                     " name TEXT PRIMARY KEY);"
                                     "INSERT INTO folders (name) VALUES ('Desktop'), ('Programs')";
static_assert(kApplicationId == 1464878187 && kLayoutVersion == 2);
constexpr const char *kWriteLayoutVersion = "PRAGMA user_version = 2";
constexpr std::string_view kRegisterClass = "INSERT INTO classes (name, module) VALUES (?1, ?2)";
// The mark is two numbers of the file's header, each read by a pragma of its own; the tables are
// counted only to tell the user what a file that is no desktop holds.
constexpr std::string_view kReadApplicationId = "PRAGMA application_id";
constexpr std::string_view kReadLayoutVersion = "PRAGMA user_version";
constexpr std::string_view kCountTables = "SELECT count(*) FROM sqlite_schema";
// The problems the full check reports, at most; a file damaged further says so by then.
constexpr const char *kIntegrityCheck = "PRAGMA integrity_check(100)";

struct Mark {
    std::int64_t applicationId = 0;
    std::int64_t layoutVersion = 0;
    std::int64_t tables = 0;
};

std::optional<std::int64_t> ReadNumber(db::Connection &conn, std::string_view sql)
{
    auto stmt = conn.Prepare(sql);
    if (!stmt || stmt->Step() != db::StepResult::Row)
        return std::nullopt;
    return stmt->IntColumn(0);
}

// Nothing when the file cannot be read, with SQLite's result `code` and `why`.
std::optional<Mark> ReadMark(db::Connection &conn, int &code, std::string &why)
{
    db::ReadTransaction snapshot(conn); // the numbers of one moment
    auto applicationId = ReadNumber(conn, kReadApplicationId);
    auto layoutVersion = applicationId ? ReadNumber(conn, kReadLayoutVersion) : std::nullopt;
    auto tables = applicationId == kApplicationId || !layoutVersion
                      ? std::optional<std::int64_t>(0)
                      : ReadNumber(conn, kCountTables);
    if (!applicationId || !layoutVersion || !tables) {
        code = conn.LastErrorCode();
        why = conn.LastError();
        return std::nullopt;
    }
    return Mark{*applicationId, *layoutVersion, *tables};
}

// Why the file cannot be read, as the user is told it.
FileCheck Unreadable(const std::filesystem::path &file, int code, const std::string &why,
                     std::string &error)
{
    switch (code) {
    case SQLITE_NOTADB:
        error = file.string() + " is not a desktop: " + why;
        return FileCheck::kRefused;
    case SQLITE_CORRUPT:
        error = DamagedDesktop(file, why);
        return FileCheck::kDamaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        error = file.string() + " is busy: another program has held it for too long";
        return FileCheck::kRefused;
    default:
        error = file.string() + ": " + why;
        return FileCheck::kRefused;
    }
}

// A file that cannot be a desktop, whatever it holds: a link. Through a link wpdesk would work on
// another file than the one its lock stands beside, or make a desktop where the link points.
std::optional<std::string> NoFileForADesktop(const std::filesystem::path &file)
{
    std::error_code ec;
    auto link = std::filesystem::symlink_status(file, ec);
    if (ec || link.type() != std::filesystem::file_type::symlink)
        return std::nullopt;
    std::string target = std::filesystem::read_symlink(file, ec).string();
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found)
        return file.string() + " is a symbolic link to " + target +
               ", which does not exist; wpdesk does not make a desktop there";
    return file.string() + " is a symbolic link to " + target +
           "; wpdesk works on a desktop's own file only: give the directory that holds it";
}

// A database is a whole number of pages; a file cut short is not.
std::optional<std::string> CutShort(std::uintmax_t size, std::int64_t pageSize)
{
    if (pageSize <= 0 || size % static_cast<std::uintmax_t>(pageSize) == 0)
        return std::nullopt;
    return "the file was cut short: " + std::to_string(size) + " bytes are no whole number of " +
           std::to_string(pageSize) + "-byte pages";
}

// The page size a database's header gives; nothing for bytes that are no database.
std::optional<std::int64_t> PageSizeOf(std::string_view header)
{
    constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    if (header.size() < kMagic.size() + 2 || !header.starts_with(kMagic))
        return std::nullopt;
    auto size = static_cast<std::int64_t>(static_cast<unsigned char>(header[16]) << 8 |
                                          static_cast<unsigned char>(header[17]));
    return size == 1 ? 65536 : size; // 65536 does not fit the field
}

// The page size the database file's header gives, read from the file itself so that a file
// refused for its size is not opened.
std::optional<std::int64_t> HeaderPageSize(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    char header[18] = {};
    in.read(header, sizeof header);
    return PageSizeOf(std::string_view(header, static_cast<std::size_t>(in.gcount())));
}

} // namespace

std::string DamagedDesktop(const std::filesystem::path &file, const std::string &why)
{
    return file.string() + " is damaged (" + why +
           "); nothing more is written to it. Run `wpdesk check` for a report, and restore a copy "
           "made by `wpdesk backup` with `wpdesk restore FILE`";
}

namespace
{

// Looks at the desktop file `file`, or at a copy of its bytes in memory when there is `copy`.
FileCheck Check(const std::filesystem::path &file, const std::span<const std::byte> *copy,
                std::string &error, std::optional<db::Connection> *opened)
{
    if (auto refusal = copy ? std::nullopt : NoFileForADesktop(file)) {
        error = *refusal;
        return FileCheck::kRefused;
    }
    std::error_code ec;
    auto size = copy ? copy->size() : std::filesystem::file_size(file, ec);
    if (ec == std::errc::no_such_file_or_directory || (!ec && size == 0))
        return FileCheck::kEmpty;
    if (ec) {
        error = file.string() + ": " + ec.message();
        return FileCheck::kRefused;
    }

    auto pageSize = copy ? PageSizeOf(std::string_view(
                               reinterpret_cast<const char *>(copy->data()), copy->size()))
                         : HeaderPageSize(file);
    if (pageSize) {
        if (auto cut = CutShort(size, *pageSize)) {
            error = DamagedDesktop(file, *cut);
            return FileCheck::kDamaged;
        }
    }
    std::string why;
    int code = SQLITE_OK;
    auto conn = copy     ? db::Connection::OpenCopy(file.string(), *copy, &why, &code)
                : opened ? db::Connection::OpenUnchanged(file.string(), &why, &code)
                         : db::Connection::OpenReadOnly(file.string(), &why, &code);
    if (!conn)
        why = why.substr(file.string().size() + 2); // without the leading "FILE: "
    auto mark = conn ? ReadMark(*conn, code, why) : std::nullopt;
    if (!mark)
        return Unreadable(file, code, why, error);
    if (mark->applicationId != kApplicationId) {
        error = file.string() + " is not a desktop: " +
                (mark->tables == 0 ? "it is an empty database, or no database at all"
                                   : "it is a database of another program");
        return FileCheck::kRefused;
    }
    if (mark->layoutVersion < kOldestLayout || mark->layoutVersion > kLayoutVersion) {
        error = file.string() + " is a desktop of layout " +
                std::to_string(mark->layoutVersion) +
                (mark->layoutVersion > kLayoutVersion ? ", made by a newer wpdesk" : "") +
                "; this wpdesk reads layouts " + std::to_string(kOldestLayout) + " to " +
                std::to_string(kLayoutVersion) + " and leaves the file as it is";
        return FileCheck::kRefused;
    }
    if (opened)
        *opened = std::move(conn);
    return FileCheck::kDesktop;
}

} // namespace

FileCheck CheckDesktopFile(const std::filesystem::path &file, std::string &error,
                           std::optional<db::Connection> *opened)
{
    return Check(file, nullptr, error, opened);
}

FileCheck CheckDesktopCopy(const std::filesystem::path &file, std::span<const std::byte> bytes,
                           std::string &error, std::optional<db::Connection> &opened)
{
    return Check(file, &bytes, error, &opened);
}

std::optional<std::vector<std::string>> FindDamage(const std::filesystem::path &file,
                                                   std::string &error)
{
    FileCheck check = CheckDesktopFile(file, error);
    if (check == FileCheck::kEmpty)
        error = "no desktop in " + file.parent_path().string();
    if (check == FileCheck::kEmpty || check == FileCheck::kRefused)
        return std::nullopt;
    auto conn = db::Connection::OpenReadOnly(file.string(), &error);
    if (!conn)
        return std::nullopt;
    std::vector<std::string> problems;
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (auto cut = ec ? std::nullopt : CutShort(size, HeaderPageSize(file).value_or(0)))
        problems.push_back(*cut);
    auto foreign = ForeignSchemaObjects(*conn, error);
    if (!foreign)
        return std::nullopt;
    for (const std::string &object : *foreign)
        problems.push_back(object + ": not made by wpdesk");
    auto stmt = conn->Prepare(kIntegrityCheck);
    db::StepResult step = db::StepResult::Error;
    while (stmt && (step = stmt->Step()) == db::StepResult::Row)
        if (std::string line(stmt->TextColumn(0)); line != "ok")
            problems.push_back(line);
    if (step != db::StepResult::Done)
        problems.push_back(conn->LastError());
    return problems;
}

bool WriteNewDesktop(db::Connection &conn, const std::string &classLibrary)
{
    auto registration = conn.Execute(kMakeDesktop) ? conn.Prepare(kRegisterClass) : std::nullopt;
    return registration && registration->Bind(1, "WPTessik") &&
           registration->Bind(2, classLibrary) && registration->Step() == db::StepResult::Done;
}

bool MakeDesktop(const std::filesystem::path &file, const std::string &classLibrary,
                 std::string &error)
{
    // The desktop holds the user's profile: its file is the user's alone, wherever it lies. The
    // log and index SQLite makes beside it take its permissions.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot make a new desktop: " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    auto conn = db::Connection::OpenToCreate(file.string(), &error);
    if (!conn)
        return false;
    db::Transaction txn(*conn);
    if (!txn) {
        error = "cannot make a new desktop: " + conn->LastError();
        return false;
    }
    // Read inside the transaction: two processes making the same new desktop take turns.
    int code = SQLITE_OK;
    std::string why;
    auto mark = ReadMark(*conn, code, why);
    if (!mark) {
        error = "cannot make a new desktop: " + why;
        return false;
    }
    if (mark->applicationId == kApplicationId)
        return true;
    if (mark->applicationId != 0 || mark->tables != 0) {
        error =
            "the new desktop's file " + file.string() + " got other contents; it is not a desktop";
        return false;
    }
    if (!WriteNewDesktop(*conn, classLibrary) || !txn.Commit()) {
        error = "cannot make a new desktop: " + conn->LastError();
        return false;
    }
    return true;
}

bool UpgradeDesktop(db::Connection &conn, std::string &error)
{
    auto fail = [&](const std::string &why) {
        error = "cannot upgrade the desktop to layout " + std::to_string(kLayoutVersion) + ": " +
                why;
        return false;
    };
    auto layout = ReadNumber(conn, kReadLayoutVersion);
    if (layout == kLayoutVersion || conn.ReadOnly())
        return true;
    db::Transaction txn(conn);
    if (!txn)
        return fail(conn.LastError());
    // Read again under the database's write lock: only what this transaction saw is upgraded.
    layout = ReadNumber(conn, kReadLayoutVersion);
    if (!layout)
        return fail(conn.LastError());
    if (*layout == kLayoutVersion)
        return true;
    if (*layout != kOldestLayout)
        return fail("the file is of layout " + std::to_string(*layout));
    std::string why;
    if (!shell::RebuildObjectTables(&why))
        return fail(why);
    if (!conn.Execute(kWriteLayoutVersion) || !txn.Commit())
        return fail(conn.LastError());
    return true;
}

} // namespace desktop
