# wpt_add_test(NAME source...): a GoogleTest executable against the host, each test run by CTest
# in a process of its own.
#
# Tests are built for compile time: without optimisation, and with one precompiled header of
# GoogleTest and GoogleMock, and of the standard headers the tests read beside them, shared by
# every test executable (it is built once, by wpt_test_pch, with the flags every test executable
# has).
find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(wpt_test_pch ${CMAKE_CURRENT_LIST_DIR}/test_pch_main.cpp)
target_link_libraries(wpt_test_pch PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(wpt_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <chrono> <filesystem>
                          <optional> <thread>)

function(wpt_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE wphost wpt_test_support GTest::gtest_main GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM wpt_test_pch)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()

# wpt_add_test_library(NAME source...): code that several test executables share, compiled once
# and linked into each.
function(wpt_add_test_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC GTest::gtest)
endfunction()
