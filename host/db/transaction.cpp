#include "db/transaction.h"

namespace db {

// Nothing more is written into a file found damaged. Only a write transaction takes a part: a
// read transaction's snapshot may be older than the last commit, and writing on it would fail.
Transaction::Transaction(Connection &conn)
    : conn_(conn), active_(false), nested_(conn.InWriteTransaction())
{
    active_ = !conn.Damaged() && conn.Execute(nested_ ? "SAVEPOINT part" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (active_)
        conn_.Execute(nested_ ? "ROLLBACK TO part; RELEASE part" : "ROLLBACK");
}

bool Transaction::Commit()
{
    if (!active_ || !conn_.Execute(nested_ ? "RELEASE part" : "COMMIT"))
        return false;
    active_ = false;
    return true;
}

ReadTransaction::ReadTransaction(Connection &conn)
    : conn_(conn), active_(!conn.InTransaction() && conn.Execute("BEGIN"))
{
}

// A transaction that wrote nothing ends the same either way; ROLLBACK also ends one whose
// statements are still running.
ReadTransaction::~ReadTransaction()
{
    if (active_)
        conn_.Execute("ROLLBACK");
}

} // namespace db
