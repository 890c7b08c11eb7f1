// Bit-exact results. A reordered sum, a power taken by multiplication or a
// fused multiply-add changes the last bits and fails here.
//
// The expected values come from tools/steam_golden.py, which evaluates the
// same correlations in Python (IEEE doubles, math.log and math.exp of the C
// library) with the same order of operations; its output is pasted below.
#include "libtest.h"

namespace {

struct one {
    const char *name;
    double (*f)(double);
    double x, expected;
};
struct two {
    const char *name;
    double (*f)(double, double);
    double p, t, expected;
};

constexpr one ones[] = {
    {"calcpsat", steam::calcpsat, 373.0, 0x1.9d27458946c7dp-4},
    {"calcpsat", steam::calcpsat, 600.0, 0x1.8b0ab08677889p+3},
    {"calctsat", steam::calctsat, 0.1, 0x1.74df2a3bc603dp+8},
    {"calctsat", steam::calctsat, 15.0, 0x1.33b540ef0aa0dp+9},
    {"calcvf", steam::calcvf, 373.0, 0x1.1189ef22d4db8p-10},
    {"calcvg", steam::calcvg, 500.0, 0x1.368388ab16b0ep-4},
    {"calchf", steam::calchf, 280.0, 0x1.c08696ac810adp+4},
    {"calchf", steam::calchf, 400.0, 0x1.0a6fbda7c3342p+9},
    {"calchf", steam::calchf, 620.0, 0x1.9b298b596f503p+10},
    {"calchfg", steam::calchfg, 400.0, 0x1.10d4c6558c456p+11},
    {"calchg", steam::calchg, 500.0, 0x1.5e752b1cc2822p+11},
    {"calcsf", steam::calcsf, 280.0, 0x1.a184203a187c1p-4},
    {"calcsf", steam::calcsf, 400.0, 0x1.99c210a9cf21dp+0},
    {"calcsf", steam::calcsf, 620.0, 0x1.de54f16ba88dfp+1},
    {"calcsg", steam::calcsg, 400.0, 0x1.c3b87fa58178bp+2},
};

constexpr two twos[] = {
    {"calcv", steam::calcv, 1.0, 573.0, 0x1.0856cd219f806p-2},
    {"calch", steam::calch, 1.0, 573.0, 0x1.7e0f2c3434ffcp+11},
    {"calcs", steam::calcs, 1.0, 573.0, 0x1.c85013d682bc6p+2},
    {"calcs", steam::calcs, 15.0, 700.0, 0x1.827c03c40ae4bp+2},
};

TEST(Golden, LastBit) {
    for (const auto &c : ones) EXPECT_EQ(c.f(c.x), c.expected) << c.name << "(" << c.x << ")";
    for (const auto &c : twos)
        EXPECT_EQ(c.f(c.p, c.t), c.expected) << c.name << "(" << c.p << ", " << c.t << ")";
}

}  // namespace
