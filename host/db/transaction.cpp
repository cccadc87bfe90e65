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

} // namespace db
