// set OBJECT --setup STRING: the object's own setup applied to a setup string, and the object
// saved.
#include <iostream>

#include "class_loading.h"
#include "commands/command_support.h"
#include "commands/commands.h"
#include "object_options.h"
#include "outcome.h"

namespace desktop {
namespace {

int RunSet(Session &session, const ParsedCommand &command)
{
    // The syntax table lists --setup as an option, so a line without it gets this far and is
    // turned away before the desktop is read.
    auto setup = command.Option("--setup");
    if (!setup)
        return UsageError("set needs --setup STRING", "set");
    std::string error;
    auto record = StoredObject(command.arguments[0], error);
    if (!record)
        return Failure(error);
    // The class is loaded ahead of the object because the check below works on the class and the
    // string alone, before there is an object to apply it to.
    SOMClass *cls = LoadClass(record->className, error);
    if (!cls)
        return Failure(error);
    if (int refused = RefuseSetup(session, cls, *setup, record->id, "set"))
        return refused;
    WPObject *obj = session.FreshObject(*record, error);
    if (!obj)
        return Failure(error);
    // A refusal returns before the save, so whatever the object took from the string up to then is
    // not saved here.
    if (!WPObject_wpSetup(obj, setup->data()))
        return Failure(Quoted(record->title) + " refused the setup string " + Quoted(*setup));
    if (!shell::SaveObject(obj, &error))
        return Failure("cannot save " + Quoted(record->title) + ": " + error);
    // The title is asked of the object and not taken from the record, because a setup string can
    // change the title. The failure messages above still use the title the object was found by.
    std::cout << "Set up " << Quoted(WPObject_wpQueryTitle(obj)) << " with " << Quoted(*setup)
              << "\n";
    for (const std::string &line : DescribeOptions(obj))
        std::cout << "  " << line << "\n";
    return kExitOk;
}

} // namespace

const Command &SetCommand()
{
    static const Command command{
        .syntax = {.name = "set",
                   .arguments = {"OBJECT"},
                   .options = {{"--setup", "STRING", "the setup string to apply"}},
                   .summary = "Applies a setup string to an object and saves it.",
                   .details = "The object applies STRING as its own setup does; keys it leaves "
                              "out keep their values. The form, the keys and quoting are as for "
                              "'wpdesk create --help'."},
        .writes = true,
        .run = RunSet};
    return command;
}

} // namespace desktop
