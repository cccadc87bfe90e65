// Transactions: a write transaction that is rolled back unless it is committed, and a read
// transaction that gives several statements one snapshot of the database. A write transaction
// begun inside another is a part of it: its commit keeps its changes for the outer one, and the
// outer commit makes them durable, all in one commit.
#pragma once

#include "db/connection.h"

namespace db {

class Transaction {
  public:
    // Takes the database's write lock at once (BEGIN IMMEDIATE), waiting while another
    // connection writes, so that the transaction never fails later for want of the lock. Inside
    // a write transaction of the connection it is a savepoint of that one.
    explicit Transaction(Connection &conn);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    // False when the transaction could not begin; also when the file was found damaged.
    explicit operator bool() const { return active_; }

    bool Commit();

  private:
    Connection &conn_;
    bool active_;
    bool nested_;
};

// Every read from its start to its end sees the database as it was at its first read, and pays
// for taking the snapshot once. Inside a transaction already, it leaves that one as it is.
class ReadTransaction {
  public:
    explicit ReadTransaction(Connection &conn);
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    ~ReadTransaction();

  private:
    Connection &conn_;
    bool active_;
};

} // namespace db
