// classes: the registered classes, each with its title and class library, or why it cannot be
// had.
#include <iostream>

#include "base/printable_text.h"
#include "built_in_library.h"
#include "class_loading.h"
#include "commands/commands.h"
#include "json_writer.h"
#include "outcome.h"

namespace desktop
{
namespace
{

// Each class is loaded while its entry is being written, so one that cannot be had is still
// listed: `title` is null and `error` has the reason. For a loaded class it is the other way
// round.
void WriteClasses(const std::vector<ClassEntry> &classes)
{
    JsonWriter json(std::cout);
    json.BeginObject().Key("classes").BeginArray();
    for (const ClassEntry &entry : classes) {
        // A new string for each class keeps the reason of one from showing up under the next.
        std::string error;
        SOMClass *cls = LoadClass(entry.name, error);
        json.BeginObject().Key("name").String(entry.name);
        json.Key("module").String(ClassLibraryFile(entry)).Key("stored").String(entry.module);
        json.Key("title");
        cls ? json.String(M_WPObject_wpclsQueryTitle(cls)) : json.Null();
        json.Key("error");
        cls ? json.Null() : json.String(error);
        json.EndObject();
    }
    json.EndArray().EndObject();
}

int RunClasses(Session &session, const ParsedCommand &command)
{
    auto classes = session.Store().Classes();
    // This comes before the test for an empty list, so that with --json a desktop without classes
    // still prints an object, with an empty array, and not a sentence.
    if (command.Has("--json")) {
        WriteClasses(classes);
        return kExitOk;
    }
    if (classes.empty())
        std::cout << "No class is registered.\n";
    for (const ClassEntry &entry : classes) {
        std::string error;
        // A class that fails to load shows its reason where the title would stand. The listing
        // goes on and still exits with kExitOk, since the failure is part of what it reports.
        SOMClass *cls = LoadClass(entry.name, error);
        std::string title = cls ? "title " + text::Quoted(M_WPObject_wpclsQueryTitle(cls)) : error;
        std::string file = ClassLibraryFile(entry);
        std::cout << text::Printable(entry.name) << "  (" << title << ")\n  "
                  << text::Printable(file) << "\n";
        // The stored name is shown only when it differs from the library file in use, so that a
        // reader sees both.
        if (file != entry.module)
            std::cout << "  (the library that comes with wpdesk; the desktop names "
                      << text::Printable(entry.module) << ")\n";
    }
    return kExitOk;
}

} // namespace

// The command is a function's static, built at the first call, so its address stays good for the
// table that DesktopCommands keeps.
const Command &ClassesCommand()
{
    static const Command command{
        .syntax = {.name = "classes",
                 .options = {{"--json", "", "the list as one JSON object"}},
                 .summary = "Lists the registered classes with their titles and class libraries.",
                 .details = "With --json, standard output is one JSON object:\n"
                            "  {\"classes\": [{\"name\": \"WPTessik\", \"module\": FILE, "
                            "\"stored\": NAME,\n"
                            "                \"title\": \"Tessik\" or null,\n"
                            "                \"error\": null or why the class cannot be "
                            "had}...]}\n"
                            "FILE is the class library used; NAME is what the desktop stores, "
                            "which for the class that comes with wpdesk is its file name alone."},
        .run = RunClasses};
    return command;
}

} // namespace desktop
