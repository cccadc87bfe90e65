#include "db/commit_version.h"

#include <sqlite3.h>

#include <atomic>
#include <bit>
#include <cstdint>

#include "db/connection.h"

namespace db {
namespace {

// The index header: two copies of 48 bytes. A writer rewrites the second copy first and the first
// last, so a reader that finds both equal has a header that no commit was halfway through.
constexpr std::size_t kCopies = 2;
constexpr std::size_t kWords = sizeof(CommitVersion::Header) / sizeof(std::uint64_t);
// Byte 12 of a copy is its "initialised" flag.
constexpr std::size_t kIsInit = 12;
// The index's first region, as SQLite maps it.
constexpr int kRegionSize = 32768;

} // namespace

std::optional<CommitVersion> CommitVersion::Of(Connection &conn)
{
    auto journal = conn.Prepare("PRAGMA journal_mode");
    if (!journal || journal->Step() != StepResult::Row || journal->TextColumn(0) != "wal")
        return std::nullopt;
    journal.reset();
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(conn.db_.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) !=
            SQLITE_OK ||
        !file || !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return std::nullopt;
    // Without extending: the region is there once the connection has read the database.
    volatile void *region = nullptr;
    if (file->pMethods->xShmMap(file, 0, kRegionSize, 0, &region) != SQLITE_OK || !region)
        return std::nullopt;
    return CommitVersion(region);
}

std::optional<CommitVersion::Header> CommitVersion::Current() const
{
    // Read as the database's own readers read it: the first copy, a barrier, the second copy.
    const auto *words = static_cast<const volatile std::uint64_t *>(index_);
    std::array<std::array<std::uint64_t, kWords>, kCopies> copies;
    for (std::size_t copy = 0; copy < kCopies; ++copy) {
        for (std::size_t i = 0; i < kWords; ++i)
            copies[copy][i] = words[copy * kWords + i];
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    auto header = std::bit_cast<Header>(copies[0]);
    if (copies[0] != copies[1] || header[kIsInit] != std::byte{1})
        return std::nullopt;
    return header;
}

} // namespace db
