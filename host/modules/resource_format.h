// The binary form of a module's resources: the resource compiler writes it, module services read
// it back from the module file. Both use this one definition so that they cannot drift apart.
//
// All integers are little-endian; texts are code page 437 bytes with their length before them
// and no terminator.
//
//   header  "WPRS", u32 version (1), u32 string count, u32 dialog count
//   string  u16 id, u32 length, text
//   dialog  u16 id, u16 type, u16 status, u16 focus item, u32 item count, items
//   item    u16 id, u32 length, class name, u32 style, s16 x, y, cx, cy,
//           u32 length, text, u16 status, u32 length, control data
//
// Strings and dialogs come in ascending id order, each id once; a dialog has at least its frame.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"
#include "modules/resources.h"

namespace modules {

struct ResourceSet {
    std::map<USHORT, std::string> strings;
    std::map<USHORT, DialogTemplate> dialogs;
};

std::vector<BYTE> EncodeResources(const ResourceSet &resources);

// The resources held in `data`, or nullopt unless `data` is exactly one well-formed resource set
// of the version this host reads.
std::optional<ResourceSet> DecodeResources(std::span<const BYTE> data);

} // namespace modules
