// The floor for a method call: a C++ virtual call on an object whose type the caller cannot see,
// made in another shared library, as a class library's object is to the shell that calls it.
#pragma once

#include <memory>

#include "base/types.h"

struct FolderFlags {
    virtual ~FolderFlags() = default;
    virtual ULONG QueryFolderClose() = 0;
};

// An object of one of the library's two implementations, chosen at run time.
std::unique_ptr<FolderFlags> MakeFolderFlags(bool withFlags);
