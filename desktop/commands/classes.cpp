// classes: the registered classes, each with its title and class library, or why it cannot be
// had.
#include <iostream>

#include "base/printable_text.h"
#include "built_in_library.h"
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
        std::string title = cls ? "title " + text::Quoted(M_WPObject_wpclsQueryTitle(cls)) : error;
        std::string file = ClassLibraryFile(entry);
        std::cout << text::Printable(entry.name) << "  (" << title << ")\n  "
                  << text::Printable(file) << "\n";
        if (file != entry.module)
            std::cout << "  (the library that comes with wpdesk; the desktop names "
                      << text::Printable(entry.module) << ")\n";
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
