#include "db/commit_version.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <utility>

namespace db {
namespace {

// The index header: two copies of 48 bytes. A writer rewrites the second copy first and the first
// last, so a reader that finds both equal has a header that no commit was halfway through.
constexpr std::size_t kCopies = 2;
constexpr std::size_t kWords = sizeof(CommitVersion::Header) / sizeof(std::uint64_t);
// Byte 12 of a copy is its "initialised" flag.
constexpr std::size_t kIsInit = 12;
constexpr off_t kMapped = 4096;

} // namespace

std::optional<CommitVersion> CommitVersion::Open(const std::string &databasePath)
{
    int fd = open((databasePath + "-shm").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    // The database's connections map the same file and keep it at least this long while one of
    // them is open, as this process's is.
    struct stat st {};
    void *index = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size >= kMapped)
        index = mmap(nullptr, kMapped, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (index == MAP_FAILED)
        return std::nullopt;
    return CommitVersion(index);
}

CommitVersion::CommitVersion(CommitVersion &&other) noexcept
    : index_(std::exchange(other.index_, nullptr))
{
}

CommitVersion &CommitVersion::operator=(CommitVersion &&other) noexcept
{
    std::swap(index_, other.index_);
    return *this;
}

CommitVersion::~CommitVersion()
{
    if (index_)
        munmap(const_cast<void *>(index_), kMapped);
}

std::optional<CommitVersion::Header> CommitVersion::Current() const
{
    // Read as the database's own readers read it: the first copy, a barrier, the second copy.
    const auto *words = static_cast<const std::uint64_t *>(index_);
    std::array<std::array<std::uint64_t, kWords>, kCopies> copies;
    for (std::size_t copy = 0; copy < kCopies; ++copy) {
        for (std::size_t i = 0; i < kWords; ++i)
            copies[copy][i] = __atomic_load_n(&words[copy * kWords + i], __ATOMIC_RELAXED);
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    auto header = std::bit_cast<Header>(copies[0]);
    if (copies[0] != copies[1] || header[kIsInit] != std::byte{1})
        return std::nullopt;
    return header;
}

} // namespace db
