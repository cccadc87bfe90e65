// A module loaded as a class library loads it; a failure fails the test with the loader's reason.
#pragma once

#include <string>

#include "modules/dos.h"

HMODULE LoadModule(const std::string &file);
