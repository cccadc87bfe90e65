/*
 * Wraps DosLoadModule so that a failed load is reported without ending the test.
 */
#include "load_module.h"

#include <gtest/gtest.h>

HMODULE LoadModule(const std::string &file)
{
    CHAR szFail[CCHMAXPATH] = "";
    HMODULE hmod = 0;
    EXPECT_EQ(DosLoadModule(szFail, sizeof szFail, file.c_str(), &hmod), NO_ERROR) << szFail;
    return hmod;
}
