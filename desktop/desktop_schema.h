// What the desktop file's schema holds that wpdesk did not make: a table, index, view or trigger
// put there by someone else. The file is data; wpdesk writes to none that holds such a thing,
// and `check` names them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"

namespace desktop {

// Each schema object of the file open on `conn` that a new desktop does not have, as a user reads
// it ("trigger \"log\" on objects"); none for a desktop as wpdesk makes it, or for an older one.
// Nothing, with `error` set, when the schema cannot be read.
std::optional<std::vector<std::string>> ForeignSchemaObjects(db::Connection &conn,
                                                             std::string &error);

} // namespace desktop
