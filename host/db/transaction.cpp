#include "db/transaction.h"

namespace db {

// Nothing more is written into a file found damaged.
Transaction::Transaction(Connection &conn)
    : conn_(conn), active_(!conn.Damaged() && conn.Execute("BEGIN IMMEDIATE"))
{
}

Transaction::~Transaction()
{
    if (active_)
        conn_.Execute("ROLLBACK");
}

bool Transaction::Commit()
{
    if (!active_ || !conn_.Execute("COMMIT"))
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
