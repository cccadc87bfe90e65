// A write transaction that is rolled back unless it is committed.
#pragma once

#include "db/connection.h"

namespace db {

class Transaction {
  public:
    // Takes the database's write lock at once (BEGIN IMMEDIATE), waiting while another
    // connection writes, so that the transaction never fails later for want of the lock.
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
};

} // namespace db
