# wpt_add_test(NAME source...): a GoogleTest executable against the host, each test run by CTest
# in a process of its own.
find_package(GTest REQUIRED)
include(GoogleTest)

function(wpt_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE wphost wpt_test_support GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()
