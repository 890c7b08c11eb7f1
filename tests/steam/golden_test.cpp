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
    {"calcpsat", steam::calcpsat, 283.7, 0x1.4e2f9f02420d5p-10},
    {"calcpsat", steam::calcpsat, 437.9, 0x1.64bbc7bbd2c2bp-1},
    {"calcpsat", steam::calcpsat, 588.8, 0x1.54d333cf803ecp+3},
    {"calcpsat", steam::calcpsat, 633.1, 0x1.2a807943ba4bdp+4},
    {"calctsat", steam::calctsat, 0.0123, 0x1.43096105b94f8p+8},
    {"calctsat", steam::calctsat, 2.7, 0x1.f50113e6710bap+8},
    {"calctsat", steam::calctsat, 12.7, 0x1.2d24c333c0c63p+9},
    {"calctsat", steam::calctsat, 17.5, 0x1.39f1d6f0f1143p+9},
    {"calcvf", steam::calcvf, 283.7, 0x1.06482c66a7c40p-10},
    {"calcvf", steam::calcvf, 437.9, 0x1.226b54a748899p-10},
    {"calcvf", steam::calcvf, 588.8, 0x1.82c38724c41f8p-10},
    {"calcvf", steam::calcvf, 633.1, 0x1.f064aeb8978e8p-10},
    {"calcvg", steam::calcvg, 283.7, 0x1.9a7c55bb72e1bp+6},
    {"calcvg", steam::calcvg, 437.9, 0x1.189cbda005231p-2},
    {"calcvg", steam::calcvg, 588.8, 0x1.10fa97ecfc588p-6},
    {"calcvg", steam::calcvg, 633.1, 0x1.c7664cf3f8498p-8},
    {"calchf", steam::calchf, 283.7, 0x1.5ab4698e73247p+5},
    {"calchf", steam::calchf, 437.9, 0x1.5bfbcf0613f66p+9},
    {"calchf", steam::calchf, 588.8, 0x1.66e202cb46e25p+10},
    {"calchf", steam::calchf, 633.1, 0x1.b817922aa7810p+10},
    {"calchfg", steam::calchfg, 283.7, 0x1.3596522e20af2p+11},
    {"calchfg", steam::calchfg, 437.9, 0x1.025dd8d2076a3p+11},
    {"calchfg", steam::calchfg, 588.8, 0x1.3f60ab02148ebp+10},
    {"calchfg", steam::calchfg, 633.1, 0x1.684d9045373abp+9},
    {"calchg", steam::calchg, 283.7, 0x1.3b1f10fcec9a8p+11},
    {"calchg", steam::calchg, 437.9, 0x1.597256b6ea08dp+11},
    {"calchg", steam::calchg, 588.8, 0x1.53206391f4cfcp+11},
    {"calchg", steam::calchg, 633.1, 0x1.363255d0c5424p+11},
    {"calcsf", steam::calcsf, 283.7, 0x1.4024145b43c46p-3},
    {"calcsf", steam::calcsf, 437.9, 0x1.fd1d9054b3ed6p+0},
    {"calcsf", steam::calcsf, 588.8, 0x1.b3d9428597ef9p+1},
    {"calcsf", steam::calcsf, 633.1, 0x1.f4f0002550287p+1},
    {"calcsg", steam::calcsg, 283.7, 0x1.1c634a829d43ap+3},
    {"calcsg", steam::calcsg, 437.9, 0x1.ad6d76d84e6d3p+2},
    {"calcsg", steam::calcsg, 588.8, 0x1.64cab8b261ea9p+2},
    {"calcsg", steam::calcsg, 633.1, 0x1.434dfb32865ccp+2},
};

constexpr two twos[] = {
    {"calcv", steam::calcv, 0.0123, 326.4, 0x1.86658fd079928p+3},
    {"calcv", steam::calcv, 0.35, 413.7, 0x1.0dd02e32f2d5bp-1},
    {"calcv", steam::calcv, 0.35, 450.5, 0x1.29b7bef2912e9p-1},
    {"calcv", steam::calcv, 2.7, 503.3, 0x1.322e43fd992ffp-4},
    {"calcv", steam::calcv, 2.7, 611.3, 0x1.9574b7d3c8a03p-4},
    {"calcv", steam::calcv, 17.5, 629.2, 0x1.0fcfcf1790dc0p-7},
    {"calcv", steam::calcv, 17.5, 705.9, 0x1.d847210604d3dp-7},
    {"calch", steam::calch, 0.0123, 326.4, 0x1.451895943657ap+11},
    {"calch", steam::calch, 0.35, 413.7, 0x1.55bb5198f1be3p+11},
    {"calch", steam::calch, 0.35, 450.5, 0x1.603c0fa915bfdp+11},
    {"calch", steam::calch, 2.7, 503.3, 0x1.5fbf087cf3c4fp+11},
    {"calch", steam::calch, 2.7, 611.3, 0x1.843c85774f437p+11},
    {"calch", steam::calch, 17.5, 629.2, 0x1.410ed268af2e8p+11},
    {"calch", steam::calch, 17.5, 705.9, 0x1.7d97023f95c0ep+11},
    {"calcs", steam::calcs, 0.0123, 326.4, 0x1.0335a803f9e76p+3},
    {"calcs", steam::calcs, 0.35, 413.7, 0x1.bc6a74802043bp+2},
    {"calcs", steam::calcs, 0.35, 450.5, 0x1.c82b03d2c1bbap+2},
    {"calcs", steam::calcs, 2.7, 503.3, 0x1.8fcff91cbf8f7p+2},
    {"calcs", steam::calcs, 2.7, 611.3, 0x1.b16cc0b057affp+2},
    {"calcs", steam::calcs, 17.5, 629.2, 0x1.4d36853add59ap+2},
    {"calcs", steam::calcs, 17.5, 705.9, 0x1.7b0c93b40b4b7p+2},
};

TEST(Golden, LastBit) {
    for (const auto &c : ones) EXPECT_EQ(c.f(c.x), c.expected) << c.name << "(" << c.x << ")";
    for (const auto &c : twos)
        EXPECT_EQ(c.f(c.p, c.t), c.expected) << c.name << "(" << c.p << ", " << c.t << ")";
}

}  // namespace
