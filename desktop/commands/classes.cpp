// classes: the registered classes, each with its title and class library, or why it cannot be
// had.
#include <iostream>

#include "class_loading.h"
#include "commands/commands.h"
#include "outcome.h"

namespace desktop
{
namespace
{

int Run(Session &session, const ParsedCommand &)
{
    auto classes = session.Store().Classes();
    if (classes.empty())
        std::cout << "No class is registered.\n";
    for (const ClassEntry &entry : classes) {
        std::string error;
        SOMClass *cls = LoadClass(entry.name, error);
        std::string title =
            cls ? std::string("title \"") + M_WPObject_wpclsQueryTitle(cls) + "\"" : error;
        std::cout << entry.name << "  (" << title << ")\n  " << entry.module << "\n";
    }
    return kExitOk;
}

} // namespace

const Command &ClassesCommand()
{
    static const Command command{
        .syntax = {.name = "classes",
                 .summary = "Lists the registered classes with their titles and class libraries."},
        .run = Run};
    return command;
}

} // namespace desktop
