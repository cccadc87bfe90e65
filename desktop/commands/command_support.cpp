#include "commands/command_support.h"

#include "closest_names.h"
#include "outcome.h"
#include "shell/setup_string.h"

namespace desktop
{

std::optional<shell::ObjectRecord> StoredObject(const std::string &title, std::string &error)
{
    auto record = shell::FindObject(title);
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
    return std::nullopt;
}

std::optional<Refusal> NameRefusal(Session &session, const std::string &name,
                                   shell::ObjectId self)
{
    if (std::string problem = shell::TitleProblem(name); !problem.empty())
        return Refusal{problem, true};
    if (auto other = shell::FindObject(name); other && other->id != self)
        return Refusal{"an object " + Quoted(name) + " exists already"};
    if (session.Store().HasFolder(name))
        return Refusal{"a folder " + Quoted(name) +
                       " exists already; an object and a folder cannot share a name"};
    return std::nullopt;
}

std::optional<Refusal> SetupRefusal(Session &session, SOMClass *cls, const std::string &setup,
                                    shell::ObjectId self)
{
    auto keys = shell::SetupKeysOf(cls);
    if (std::string problem = shell::SetupStringProblem(setup, keys); !problem.empty()) {
        std::string known;
        for (std::string_view key : keys)
            known += (known.empty() ? "" : ", ") + std::string(key);
        return Refusal{"setup string refused: " + problem +
                           "; it is KEY=value;KEY=value... with the keys " + known,
                       true};
    }
    auto values = shell::ParseSetupString(setup.c_str());
    if (auto title = values->find("TITLE"); title != values->end())
        return NameRefusal(session, title->second, self);
    return std::nullopt;
}

int Refuse(const std::optional<Refusal> &refusal, std::string_view command)
{
    if (!refusal)
        return kExitOk;
    return refusal->usage ? UsageError(refusal->message, command) : Failure(refusal->message);
}

int RefuseName(Session &session, const std::string &name, shell::ObjectId self,
               std::string_view command)
{
    return Refuse(NameRefusal(session, name, self), command);
}

int RefuseSetup(Session &session, SOMClass *cls, const std::string &setup, shell::ObjectId self,
                std::string_view command)
{
    return Refuse(SetupRefusal(session, cls, setup, self), command);
}

} // namespace desktop
