// The floor of `wpdesk open`: a C++ program that opens a desktop's file read-only and reads the
// row of one object by its title, as little as any open must do.
// Usage: read_row_floor DESKTOP_FILE TITLE
#include <sqlite3.h>

#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: read_row_floor DESKTOP_FILE TITLE\n";
        return 2;
    }
    sqlite3 *db = nullptr;
    sqlite3_stmt *row = nullptr;
    bool found = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, "SELECT id, class, folder FROM objects WHERE title = ?", -1,
                                    &row, nullptr) == SQLITE_OK &&
                 sqlite3_bind_text(row, 1, argv[2], -1, SQLITE_STATIC) == SQLITE_OK &&
                 sqlite3_step(row) == SQLITE_ROW;
    if (found)
        std::cout << sqlite3_column_int64(row, 0) << " " << sqlite3_column_text(row, 1) << " "
                  << sqlite3_column_text(row, 2) << "\n";
    else
        std::cerr << "read_row_floor: " << sqlite3_errmsg(db) << "\n";
    sqlite3_finalize(row);
    sqlite3_close(db);
    return found ? 0 : 1;
}
