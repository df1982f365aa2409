#include "foundation/numeric.h"

#include <gtest/gtest.h>

TEST(Numeric, ConversionsFromFloatingPointSaturate) {
    EXPECT_EQ(saturate<int32_t>(-2.9), -2);
    EXPECT_EQ(saturate<int32_t>(3e9), INT32_MAX);
    EXPECT_EQ(saturate<int32_t>(-INFINITY), INT32_MIN);
    EXPECT_EQ(saturate<int32_t>(NAN), 0);
    EXPECT_EQ(saturate<uint32_t>(-0.5), 0U);
    EXPECT_EQ(saturate<int64_t>(0x1p63), INT64_MAX);
    EXPECT_EQ(nearest(-2.5), -2);
}
