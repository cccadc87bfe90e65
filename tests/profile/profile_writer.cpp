// profile_writer FILE APP KEY FIRST COUNT: makes FILE the user profile and writes the 4-byte
// values FIRST, FIRST+1, ... (COUNT of them) to the entry KEY of APP, one write each. Exits 0
// when every write succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "profile/prf.h"
#include "profile/prf_host.h"

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: profile_writer FILE APP KEY FIRST COUNT\n");
        return 2;
    }
    std::string error;
    if (!PrfSetUserProfileLocation(argv[1], &error)) {
        std::fprintf(stderr, "profile_writer: %s\n", error.c_str());
        return 1;
    }
    ULONG ulFirst = std::strtoul(argv[4], nullptr, 0);
    ULONG cWrites = std::strtoul(argv[5], nullptr, 0);
    for (ULONG i = 0; i < cWrites; ++i) {
        ULONG ulValue = ulFirst + i;
        if (!PrfWriteProfileData(HINI_USERPROFILE, argv[2], argv[3], &ulValue, sizeof ulValue)) {
            std::fprintf(stderr, "profile_writer: write %u of %u failed\n", i + 1, cWrites);
            return 1;
        }
    }
    return 0;
}
