// restore FILE: the desktop replaced by a whole copy of a desktop, under the write lock and in one
// transaction of the desktop's own file, so that every process that opens it next reads either
// the desktop as it was or the copy. The desktop as it was is kept beside it under a dated name.
// It opens no session: a damaged desktop is what it is for.
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>

#include "base/printable_text.h"
#include "commands/commands.h"
#include "db/copy.h"
#include "desktop_database.h"
#include "desktop_directory.h"
#include "outcome.h"
#include "private_file.h"
#include "write_lock.h"

namespace desktop {
namespace {

std::string Bytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Why `from` cannot be taken: no whole desktop of a layout this wpdesk reads. Empty when it can.
std::string RefuseCopy(const std::filesystem::path &from, const std::filesystem::path &file)
{
    std::error_code ec;
    if (std::filesystem::equivalent(from, file, ec))
        return from.string() + " is the desktop itself";
    std::string error;
    switch (CheckDesktopFile(from, error)) {
    case FileCheck::kDesktop:
        break;
    case FileCheck::kEmpty:
        return from.string() + " is empty or not there";
    case FileCheck::kDamaged:
        return from.string() + " is damaged";
    case FileCheck::kRefused:
        return error;
    }
    auto problems = FindDamage(from, error);
    if (!problems)
        return error;
    if (!problems->empty())
        return from.string() + " is damaged: " + problems->front();
    return {};
}

// Copies the desktop's file (and its log, when that holds anything) to a new file of the user's
// alone beside it, named for the time; its name, or nothing with `error` set.
std::optional<std::filesystem::path> KeepAsItIs(const std::filesystem::path &file,
                                                std::string &error)
{
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::localtime(&now));
    std::filesystem::path kept = file.string() + "." + stamp;
    auto copy = PrivateFile::Make(kept, error);
    for (int n = 2; !copy && n <= 9 && std::filesystem::exists(kept); ++n)
        copy = PrivateFile::Make(kept = file.string() + "." + stamp + "-" + std::to_string(n),
                                 error);
    if (!copy || !copy->Write(Bytes(file), error) || !copy->Sync(error))
        return std::nullopt;
    std::filesystem::path log = file.string() + "-wal";
    std::error_code ec;
    if (std::filesystem::file_size(log, ec) > 0 && !ec) {
        auto keptLog = PrivateFile::Make(kept.string() + "-wal", error);
        if (!keptLog || !keptLog->Write(Bytes(log), error) || !keptLog->Sync(error))
            return std::nullopt;
    }
    return kept;
}

} // namespace

const CommandSyntax &RestoreSyntax()
{
    static const CommandSyntax syntax{
        .name = "restore",
        .arguments = {"FILE"},
        .summary = "Replaces the desktop with a copy made by 'wpdesk backup'.",
        .details =
            "FILE is taken only when it is a whole desktop of a layout this wpdesk reads; it is "
            "read in full first. Under the desktop's write lock the desktop as it is is kept "
            "beside it as desktop.db.DATE-TIME, and the copy takes its place in one "
            "transaction: a restore cut short leaves the desktop as it was. Anything else is "
            "refused and the desktop left as it was, also while 'wpdesk run' or 'wpdesk shell' "
            "has it open. A damaged desktop can be restored."};
    return syntax;
}

int RunRestore(const GlobalOptions &globals, const ParsedCommand &parsed)
{
    std::string error;
    auto directory = DesktopDirectory(globals.desktop, error);
    if (!directory)
        return Failure(error);
    std::filesystem::path file = *directory / "desktop.db";
    const std::filesystem::path from = parsed.arguments.at(0);
    if (std::string refusal = RefuseCopy(from, file); !refusal.empty())
        return Failure("cannot restore: " + refusal + "; the desktop was left as it was");
    auto source = db::Connection::OpenReadOnly(from.string(), &error);
    if (!source)
        return Failure(error);
    std::error_code ec;
    if (!std::filesystem::is_directory(*directory, ec))
        return Failure("no desktop directory " + text::Quoted(directory->string()));

    auto lock = WriteLock::Take(*directory, globals.wait, error);
    if (!lock)
        return Failure(error);
    FileCheck check = CheckDesktopFile(file, error);
    if (check == FileCheck::kRefused)
        return Failure(error + "; restore does not replace it");
    std::optional<PrivateFile> made;
    if (check == FileCheck::kEmpty && !std::filesystem::exists(file, ec) &&
        !(made = PrivateFile::Make(file, error)))
        return Failure("cannot restore: " + error);
    auto target = db::Connection::OpenUnchanged(file.string(), &error);
    if (!target)
        return Failure("cannot restore: " + error);
    // Held from here to the end: no other process reads or writes the desktop meanwhile, and one
    // that has it open (run, shell) keeps the restore from beginning.
    if (!target->Execute("PRAGMA locking_mode = EXCLUSIVE") ||
        !target->Execute("BEGIN EXCLUSIVE; COMMIT"))
        return Failure("cannot restore: another wpdesk (run or shell) has the desktop open; "
                       "end it and restore again");
    std::optional<std::filesystem::path> kept;
    if (check != FileCheck::kEmpty) {
        // A whole desktop is kept whole by itself; a damaged one as it is, with its log.
        if (check == FileCheck::kDesktop)
            target->Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        if (!(kept = KeepAsItIs(file, error)))
            return Failure("cannot keep the desktop as it is: " + error +
                           "; the desktop was left as it was");
    }
    if (!db::CopyDatabase(*source, *target, &error))
        return Failure("cannot restore from " + from.string() + ": " + error +
                       "; the desktop was left as it was");
    target->Execute("PRAGMA wal_checkpoint(TRUNCATE)"); // the file whole by itself again
    std::cout << "Restored the desktop " << text::Printable(directory->string()) << " from "
              << text::Printable(from.string()) << "\n";
    if (kept)
        std::cout << "The desktop as it was is kept in " << text::Printable(kept->string())
                  << "\n";
    return kExitOk;
}

} // namespace desktop
