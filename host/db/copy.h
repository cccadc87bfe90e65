// A whole database copied page by page through SQLite's online backup: the copy is the database
// of one moment, taken while other connections go on writing to it.
#pragma once

#include <string>

#include "db/connection.h"

namespace db {

// Copies every page of `from` into `to` in one step and one write transaction of `to`, whose
// other users then read the copy: it is all there or, on failure (`error` says why), not at all.
// Neither connection may be in a transaction.
bool CopyDatabase(Connection &from, Connection &to, std::string *error);

} // namespace db
