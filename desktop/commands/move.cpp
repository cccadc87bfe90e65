// move OBJECT FOLDER: puts an object in another folder.
#include <iostream>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "object_moving.h"
#include "outcome.h"

namespace desktop {
namespace {

// Looks the object up by title, then moves it by its record; error is shared, since the first step
// that fails returns at once.
int RunMove(Session &session, const ParsedCommand &command)
{
    const std::string &folder = command.arguments[1];
    std::string error;
    auto record = StoredObject(command.arguments[0], error);
    if (!record)
        return Failure(error);
    // LiveViews::Close selects what happens to views of the object that are open during the move.
    if (!MoveObject(session, *record, folder, LiveViews::Close, error))
        return Failure(error);
    // The source folder is read from the record after the move, so the record must still hold the
    // old one: moving Notes from Desktop to Programs names Desktop first.
    std::cout << "Moved " << Quoted(record->title) << " from the folder " << Quoted(record->folder)
              << " to the folder " << Quoted(folder) << "\n";
    return kExitOk;
}

} // namespace

const Command &MoveCommand()
{
    static const Command command{.syntax = {.name = "move",
                                            .arguments = {"OBJECT", "FOLDER"},
                                            .summary = "Puts an object in another folder."},
                                 .writes = true,
                                 .run = RunMove};
    return command;
}

} // namespace desktop
