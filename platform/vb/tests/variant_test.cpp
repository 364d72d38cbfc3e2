#include <vb/variant.h>

#include <gtest/gtest.h>

using namespace vb;

TEST(Variant, Smoke) { EXPECT_EQ(CInt(Variant(2.5)), 2); }
