// A module for the module services tests: one exported function and one that is not exported.
// The answer goes through the C library so that the module needs a library of its own, whose
// exports are not the module's.
#include <cstdlib>

// Builds of this module that must be told apart give another answer.
#ifndef TEST_MODULE_ANSWER
#define TEST_MODULE_ANSWER "42"
#endif

extern "C" {

__attribute__((visibility("default"))) int TestModuleAnswer(void)
{
    return static_cast<int>(std::strtol(TEST_MODULE_ANSWER, nullptr, 10));
}

__attribute__((visibility("hidden"))) int TestModuleHidden(void)
{
    return 7;
}
}
