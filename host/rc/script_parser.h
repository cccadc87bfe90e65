// The statements of a resource script: string tables and dialog templates.
#pragma once

#include "modules/resource_format.h"
#include "rc/script_reader.h"

namespace rc {

// Throws ScriptError at the first statement that is not well formed.
modules::ResourceSet ParseScript(const Script &script);

} // namespace rc
