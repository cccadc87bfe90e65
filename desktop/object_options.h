// What a user is shown of an object's stored options, asked of the object itself: the program of
// a program object and, for WPTessik objects, when its folder is closed.
#pragma once

#include <string>
#include <vector>

#include "shell/wpobject.h"

namespace desktop
{

// "touch /tmp/x" (with " (in DIR)" when a working directory is set); empty for an object that
// is no program object.
std::string Program(WPObject *obj);
// The same, printable.
std::string ProgramText(WPObject *obj);

// One line per option: "program: ...", "close folder upon: ...".
std::vector<std::string> DescribeOptions(WPObject *obj);

} // namespace desktop
