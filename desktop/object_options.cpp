/*
 * Turns an object's stored options into text for the user. Program asks the object itself through
 * SOM method resolution, ProgramText makes that answer printable, and DescribeOptions adds a line
 * only for an option that has a value.
 */
#include "object_options.h"

#include "base/printable_text.h"
#include "wptessik_access.h"

namespace desktop
{

std::string Program(WPObject *obj)
{
    // With no class object there is nothing to compare with; wpQueryProgram is resolved only on an
    // object that passes somIsA.
    if (!WPProgramClassData.classObject ||
        !SOM_Resolve(obj, SOMObject, somIsA)(obj, WPProgramClassData.classObject))
        return {};
    char szProgram[CCHMAXPATH], szParameters[CCHMAXPATH], szStartupDir[CCHMAXPATH];
    if (!SOM_Resolve(obj, WPProgram, wpQueryProgram)(obj, CCHMAXPATH, szProgram, szParameters,
                                                     szStartupDir))
        return {};
    std::string text = szProgram;
    if (*szParameters)
        text += std::string(" ") + szParameters;
    if (*szStartupDir)
        text += std::string(" (in ") + szStartupDir + ")";
    return text;
}

std::string ProgramText(WPObject *obj)
{
    return text::Printable(Program(obj));
}

std::vector<std::string> DescribeOptions(WPObject *obj)
{
    std::vector<std::string> lines;
    if (std::string program = ProgramText(obj); !program.empty())
        lines.push_back("program: " + program);
    if (auto flags = QueryFolderClose(obj))
        lines.push_back("close folder upon: " + FolderCloseText(*flags));
    return lines;
}

} // namespace desktop
