/*
 * Shares lookups and refusals between commands. Objects are sought in the shell's records, while
 * NameRefusal and SetupRefusal judge names and setup strings; Refused prints their answer and
 * turns it into an exit code, so a caller can stop with any code other than kExitOk.
 */
#include "commands/command_support.h"

#include "closest_names.h"
#include "outcome.h"

namespace desktop {

std::optional<shell::ObjectRecord> StoredObject(const std::string &title, std::string &error)
{
    auto record = shell::FindObject(title);
    // The titles are listed only after the lookup has failed, to find near ones for the hint.
    if (!record)
        error =
            "no object " + Quoted(title) + " on this desktop" + DidYouMean(title, ObjectTitles());
    return record;
}

std::vector<std::string> ObjectTitles()
{
    std::vector<std::string> titles;
    for (const shell::ObjectRecord &record : shell::ListObjects())
        titles.push_back(record.title);
    return titles;
}

std::optional<bool> OnOff(std::string_view value)
{
    if (value == "on")
        return true;
    if (value == "off")
        return false;
    // Anything else, "ON" included, is neither, which callers can tell from off.
    return std::nullopt;
}

int Refused(const Refusal &refusal, std::string_view command)
{
    return refusal.usage ? UsageError(refusal.message, command) : Failure(refusal.message);
}

int RefuseName(Session &session, const std::string &name, shell::ObjectId self,
               std::string_view command)
{
    auto refused = NameRefusal(session, name, self);
    return refused ? Refused(*refused, command) : kExitOk;
}

int RefuseSetup(Session &session, SOMClass *cls, const std::string &setup, shell::ObjectId self,
                std::string_view command)
{
    auto refused = SetupRefusal(session, cls, setup, self);
    return refused ? Refused(*refused, command) : kExitOk;
}

} // namespace desktop
