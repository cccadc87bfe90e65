// PrfQueryProfileData on a user profile of 10,000 entries, against its floor: the same indexed
// read made directly through a cached statement of the database layer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "db/connection.h"
#include "db/transaction.h"
#include "profile/prf.h"
#include "profile/prf_host.h"

namespace {

constexpr int kEntries = 10000;

// A temporary desktop database holding kEntries 4-byte entries, set as the user profile.
class TenThousandEntries {
  public:
    TenThousandEntries()
    {
        std::string dir = std::filesystem::temp_directory_path() / "wpt-profile-bench-XXXXXX";
        // mkdtemp replaces the six X characters in place, so dir holds the real path only after
        // this call.
        if (!mkdtemp(dir.data()))
            std::abort();
        dir_ = dir;
        path_ = (dir_ / "desktop.db").string();
        std::string error;
        // Comes before the direct connection: the inserts below need the profile table, and
        // nothing here creates it.
        if (!PrfSetUserProfileLocation(path_.c_str(), &error)) {
            std::fprintf(stderr, "profile_bench: %s\n", error.c_str());
            std::abort();
        }
        // One transaction for the lot: a durable commit per entry would take minutes.
        auto conn = db::Connection::Open(path_, nullptr);
        if (!conn)
            std::abort();
        db::Transaction txn(*conn);
        for (int i = 0; i < kEntries; ++i) {
            auto stmt = conn->Cached("INSERT INTO profile (app, key, data) VALUES (?1, ?2, ?3)");
            // Bound as its four raw bytes, the size the query benchmark reads back; entry 5000
            // holds the number 5000.
            ULONG ulValue = i;
            if (!stmt || !stmt->Bind(1, AppName(i)) ||
                !stmt->Bind(2, std::string_view("WPTessik")) ||
                !stmt->Bind(3, std::as_bytes(std::span(&ulValue, 1))) ||
                stmt->Step() != db::StepResult::Done)
                std::abort();
        }
        if (!txn.Commit())
            std::abort();
    }
    ~TenThousandEntries()
    {
        // The profile is pointed away from the database before its directory is deleted.
        PrfSetUserProfileLocation(nullptr);
        std::filesystem::remove_all(dir_);
    }

    static std::string AppName(int i) { return "Application" + std::to_string(i); }
    const std::string &Path() const { return path_; }

  private:
    std::filesystem::path dir_;
    std::string path_;
};

TenThousandEntries &Profile()
{
    // Built at the first call and kept until the process exits, so both benchmarks share one
    // filling of the database.
    static TenThousandEntries profile;
    return profile;
}

void BM_PrfQueryProfileData(benchmark::State &state)
{
    // 10000 / 2 picks "Application5000"; the floor reads the same entry, and the name is built
    // outside the timed loop.
    const std::string app = TenThousandEntries::AppName(kEntries / 2);
    // Called for its effect: it fills the profile before timing starts, also when this benchmark
    // runs alone.
    Profile();
    for (auto _ : state) {
        // cb passes the buffer size in and takes the data length back, so it is set anew for each
        // read.
        ULONG ulValue = 0, cb = sizeof ulValue;
        if (!PrfQueryProfileData(HINI_USERPROFILE, app.c_str(), "WPTessik", &ulValue, &cb))
            state.SkipWithError("entry not read");
        benchmark::DoNotOptimize(ulValue);
    }
}
BENCHMARK(BM_PrfQueryProfileData);

void BM_CachedSelectFloor(benchmark::State &state)
{
    const std::string app = TenThousandEntries::AppName(kEntries / 2);
    // Profile() is evaluated first, so the database is filled before this connection opens it.
    auto conn = db::Connection::Open(Profile().Path(), nullptr);
    if (!conn)
        std::abort();
    for (auto _ : state) {
        // Fetched inside the loop, so the floor includes the cost of finding the cached statement.
        auto stmt = conn->Cached("SELECT data FROM profile WHERE app = ?1 AND key = ?2");
        stmt->Bind(1, app);
        stmt->Bind(2, std::string_view("WPTessik"));
        if (stmt->Step() != db::StepResult::Row)
            state.SkipWithError("entry not read");
        // Only the column's pointer is taken; the four bytes are not copied out as they are in the
        // query above.
        benchmark::DoNotOptimize(stmt->BlobColumn(0).data());
    }
}
BENCHMARK(BM_CachedSelectFloor);

} // namespace

BENCHMARK_MAIN();
