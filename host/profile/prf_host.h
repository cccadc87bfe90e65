// Host-only control of the user profile, for the desktop and tests: where the user profile is
// stored. The location is a setting of the desktop, its database file.
#pragma once

#include <string>

#include "base/types.h"
#include "db/connection.h"

// Makes the database file `path` the user profile, creating the file and its profile table when
// they are missing and keeping the other contents of the file. A file that is not a database is
// refused and left untouched. On failure the previous location stays in effect and `error` (if
// given) says why. A null path sets no location: every profile call fails until one is set.
BOOL PrfSetUserProfileLocation(const char *path, std::string *error = nullptr);
// The same on `conn`, a connection to the file `path` that the caller has open already
// (db::Connection::Share): the process then keeps one connection fewer, and a profile write made
// inside a transaction of that connection is committed with the transaction.
BOOL PrfSetUserProfileLocation(const char *path, db::Connection conn, std::string *error = nullptr);

// The file of the user profile, or an empty text while no location is set.
std::string PrfQueryUserProfileLocation();

// Why the last profile write of this process failed, in the store's words; empty after one that
// succeeded. The desktop finds out here what became of a write whose result its caller (a class
// library) does not look at.
std::string PrfQueryLastWriteError();
