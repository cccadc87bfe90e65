// Classes as the desktop gets them: the class manager is told which class library holds each
// registered class, and loads a library when one of its classes is first needed.
#pragma once

#include <string>
#include <vector>

#include "desktop_store.h"
#include "som/som.h"

namespace desktop
{

void RegisterClassFiles(const std::vector<ClassEntry> &classes);

// The class of desktop objects `name`, created from its class library when it is not there yet
// and initialised for the shell; null with `error` saying why.
SOMClass *LoadClass(const std::string &name, std::string &error);

// Before a class library is registered: the module that `stored` names (see ClassLibraryFile)
// loads and creates `name`, a class of desktop objects. The class manager then knows the module
// as the class's file.
bool CheckClassLibrary(const std::string &name, const std::string &stored, std::string &error);

} // namespace desktop
