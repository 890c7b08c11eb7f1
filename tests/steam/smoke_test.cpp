#include <gtest/gtest.h>
#include "steam.h"
TEST(Smoke, Psat) { EXPECT_NEAR(steam::calcpsat(500.0), 2.64, 0.01); }
