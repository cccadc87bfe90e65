// backup FILE: the whole desktop copied into a new file of the user's alone, through SQLite's
// online backup: the copy is the desktop of one moment, while other wpdesk processes go on
// writing. It opens no session; nothing is written to the desktop.
#include <iostream>

#include "base/printable_text.h"
#include "commands/commands.h"
#include "db/copy.h"
#include "desktop_database.h"
#include "desktop_directory.h"
#include "outcome.h"
#include "private_file.h"

namespace desktop {

const CommandSyntax &BackupSyntax()
{
    static const CommandSyntax syntax{
        .name = "backup",
        .arguments = {"FILE"},
        .summary = "Copies the whole desktop into a new file.",
        .details = "FILE is made readable and writable by its user alone; a file that is there "
                   "already, or a symbolic link, is never written through or over. The copy is "
                   "the desktop of one moment, whole by itself, while other wpdesk processes go on "
                   "writing; 'wpdesk restore FILE' puts it back."};
    return syntax;
}

int RunBackup(const GlobalOptions &globals, const ParsedCommand &parsed)
{
    std::string error;
    auto directory = DesktopDirectory(globals.desktop, error);
    if (!directory)
        return Failure(error);
    std::filesystem::path file = *directory / "desktop.db";
    const std::filesystem::path to = parsed.arguments.at(0);
    FileCheck check = CheckDesktopFile(file, error);
    if (check == FileCheck::kEmpty)
        return Failure("no desktop in " + text::Quoted(directory->string()) + " to back up");
    if (check != FileCheck::kDesktop)
        return Failure(error);
    auto source = db::Connection::OpenReadOnly(file.string(), &error);
    if (!source)
        return Failure(error);
    auto copy = PrivateFile::Make(to, error);
    if (!copy)
        return Failure("cannot back up: " + error);
    auto target = db::Connection::OpenToCreate(to.string(), &error);
    bool copied = target && db::CopyDatabase(*source, *target, &error);
    target.reset();
    if (copied && !copy->StillAtItsPath()) {
        // Another name was put in its place while the copy was written; that file stays.
        return Failure("cannot back up: " + to.string() + " was replaced while it was written");
    }
    if (!copied) {
        if (copy->StillAtItsPath())
            std::filesystem::remove(to);
        return Failure("cannot back up to " + to.string() + ": " + error);
    }
    std::cout << "Backed up the desktop " << text::Printable(directory->string()) << " to "
              << text::Printable(to.string()) << "\n";
    return kExitOk;
}

} // namespace desktop
