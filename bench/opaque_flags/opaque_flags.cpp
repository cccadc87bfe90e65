/*
 * Supplies two implementations that both answer 0, one from a field and one as a constant, hidden
 * behind the factory function.
 */
#include "opaque_flags.h"

namespace {

struct Flags : FolderFlags {
    ULONG ulFolderClose = 0;
    ULONG QueryFolderClose() override { return ulFolderClose; }
};

struct NoFlags : FolderFlags {
    ULONG QueryFolderClose() override { return 0; }
};

} // namespace

std::unique_ptr<FolderFlags> MakeFolderFlags(bool withFlags)
{
    if (withFlags)
        return std::make_unique<Flags>();
    return std::make_unique<NoFlags>();
}
