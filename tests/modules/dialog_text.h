// Dialog templates as one line per item, so that a mismatch shows every field side by side.
#pragma once

#include <string>

#include "modules/resources.h"

std::string DialogText(const modules::DialogTemplate &dialog);
