#pragma once

#include <gtest/gtest.h>

/// Has this test's EXPECT_EXIT run in a process that no other test has left threads or state in. A process that runs
/// only one test is such a process already, and under an emulator it could not start itself again.
inline void exitTestsRunAfresh() {
    if (testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_FLAG_SET(death_test_style, "threadsafe");
}
