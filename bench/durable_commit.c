/* The floor of a durable write under SQLite's defaults: one process opens a database in
 * write-ahead-log mode with synchronous=FULL, commits one changed row and closes, and as the last
 * connection to close folds the log into the file and removes it. Run by hand against `wpdesk
 * settings --key`: durable_commit FILE (the file is made on the first run). */
#include <sqlite3.h>
#include <stdio.h>

static int run(sqlite3 *db, const char *sql)
{
    char *message = NULL;
    if (sqlite3_exec(db, sql, NULL, NULL, &message) == SQLITE_OK)
        return 1;
    fprintf(stderr, "durable_commit: %s\n", message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: durable_commit FILE\n");
        return 2;
    }
    sqlite3 *db = NULL;
    int ok = sqlite3_open(argv[1], &db) == SQLITE_OK &&
             run(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS t (k INTEGER PRIMARY KEY, v INTEGER NOT NULL);"
                     "INSERT INTO t VALUES (1, 0) ON CONFLICT (k) DO UPDATE SET v = v + 1");
    if (!ok && db)
        fprintf(stderr, "durable_commit: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok ? 0 : 1;
}
