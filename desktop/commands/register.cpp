// register CLASS MODULE: makes a class library's class available on the desktop, once it is seen
// to load and to create that class.
#include <filesystem>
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

// A path is kept absolute, so that every wpdesk finds the module from any working directory; a
// bare file name is looked up the way shared libraries are.
std::string ModuleFile(const std::string &module)
{
    if (module.find('/') == std::string::npos)
        return module;
    return std::filesystem::absolute(module).lexically_normal().string();
}

int RunRegister(Session &session, const ParsedCommand &command)
{
    const std::string &name = command.arguments[0];
    std::string module = ModuleFile(command.arguments[1]);
    std::string error;
    if (!CheckClassLibrary(name, module, error) ||
        !session.Store().RegisterClass({name, module}, error))
        return Failure(error);
    std::cout << "Registered the class " << text::Printable(name) << " from "
              << text::Printable(ClassLibraryFile({name, module})) << "\n";
    return kExitOk;
}

} // namespace

const Command &RegisterCommand()
{
    static const Command command{
        .syntax = {.name = "register",
                 .arguments = {"CLASS", "MODULE"},
                 .summary = "Registers a class library for a class.",
                 .details = "The class library MODULE is registered for the class CLASS once it "
                            "is seen to load and to create that class."},
        .writes = true,
        .run = RunRegister};
    return command;
}

} // namespace desktop
