// check: reads every page, row and index of the desktop's file and reports what is damaged. It
// opens no session: a desktop too damaged to open is what it is for. Nothing is written.
#include <iostream>

#include "commands/commands.h"
#include "desktop_database.h"
#include "desktop_directory.h"
#include "outcome.h"

namespace desktop {

const CommandSyntax &CheckSyntax()
{
    static const CommandSyntax syntax{
        .name = "check",
        .summary = "Checks the whole desktop file for damage.",
        .details = "Every page, row and index of the desktop's file is read, which takes time on "
                   "a large desktop; nothing is written. Exits 0 when the desktop is whole and 1 "
                   "when it is damaged or cannot be read."};
    return syntax;
}

int RunCheck(const GlobalOptions &globals)
{
    std::string error;
    auto directory = DesktopDirectory(globals.desktop, error);
    if (!directory)
        return Failure(error);
    std::filesystem::path file = *directory / "desktop.db";
    auto problems = FindDamage(file, error);
    if (!problems)
        return Failure(error);
    if (problems->empty()) {
        std::cout << file.string() << ": the desktop is whole\n";
        return kExitOk;
    }
    std::cout << file.string() << " is damaged:\n";
    for (const std::string &problem : *problems)
        std::cout << "  " << problem << "\n";
    std::cout << "Restore a copy made by 'wpdesk backup' with 'wpdesk restore FILE'.\n";
    return kExitFailure;
}

} // namespace desktop
