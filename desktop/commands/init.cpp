// init: makes a desktop in the desktop directory, or says that one is there.
#include <iostream>

#include "base/printable_text.h"
#include "commands/commands.h"
#include "outcome.h"

namespace desktop {
namespace {

int RunInit(Session &session, const ParsedCommand &)
{
    // The session made the desktop when it opened it, as every command that writes does.
    std::string directory = text::Quoted(session.Store().Directory().string());
    if (session.Store().Made())
        std::cout << "Made a new desktop in " << directory
                  << " with the folders \"Desktop\" and \"Programs\"\n";
    else
        std::cout << "A desktop is in " << directory << " already; it is left as it is\n";
    return kExitOk;
}

} // namespace

const Command &InitCommand()
{
    static const Command command{
        .syntax = {.name = "init",
                   .summary = "Makes a new desktop, unless there is one.",
                   .details = "Commands that only read (list, classes, open) never make a "
                              "desktop; this one and every command that writes do."},
        .writes = true,
        .run = RunInit};
    return command;
}

} // namespace desktop
