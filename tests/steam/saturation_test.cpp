// Saturation line: values at reference points, the range pieces and
// their jumps, the range messages and the relations between the routines.
#include <cmath>
#include <limits>

#include "libtest.h"

namespace {

using libtest::about;
using libtest::captured;
using Saturation = libtest::Library;

constexpr double inf = std::numeric_limits<double>::infinity();
double below(double x) { return std::nextafter(x, -inf); }
double above(double x) { return std::nextafter(x, inf); }

TEST_F(Saturation, XpowOfExponentZeroIsExactlyOne) {
    for (double x : {1e-300, 1.5e-5, 0.58, 1.0, 647.3, 1e300}) EXPECT_EQ(steam::xpow(x, 0.0), 1.0) << x;
}

TEST_F(Saturation, XpowCubeRootOfEight) {
    EXPECT_NEAR(steam::xpow(8.0, 1.0 / 3.0), 2.0, 4 * std::numeric_limits<double>::epsilon());
}

TEST_F(Saturation, Psat) {
    const struct {
        double t;
        about p;
    } cases[] = {
        {273.16, {0.000611, 0.0000005}},
        {373.0, {0.101, 0.0005}},
        {500.0, {2.64, 0.005}},
        {647.29, {22.1, 0.05}},
    };
    for (const auto &c : cases) EXPECT_NEAR(steam::calcpsat(c.t), c.p.value, c.p.tolerance) << c.t;
    EXPECT_EQ(captured, "");
}

// Range 1 below 12.33 MPa, range 2 from 12.33 to 22.1 MPa inclusive, the
// message and 0 K outside both.
TEST_F(Saturation, TsatRangeEdges) {
    const double tsat1233 = steam::calctsat(12.33);
    EXPECT_EQ(captured, "");
    const struct {
        double p;
        about t;
        bool outside;
    } cases[] = {
        {0.1, {373.0, 0.5}, false},
        {0.000611, {273.16 + 0.03, 0.005}, false},
        {below(12.33), {tsat1233 + 0.82, 0.005}, false},
        {22.07, {647.3 - 0.04, 0.005}, false},
        {22.1, {647.3 + 0.05, 0.05}, false},
        {below(0.000611), {0.0, 0.0}, true},
        {above(22.1), {0.0, 0.0}, true},
        {0.0006, {0.0, 0.0}, true},
        {22.2, {0.0, 0.0}, true},
    };
    for (const auto &c : cases) {
        captured.clear();
        const double t = steam::calctsat(c.p);
        if (c.outside) {
            EXPECT_EQ(t, 0.0) << c.p;
            EXPECT_EQ(captured, "Presión fuera de rango") << c.p;
        } else {
            EXPECT_NEAR(t, c.t.value, c.t.tolerance) << c.p;
            EXPECT_EQ(captured, "") << c.p;
        }
    }
}

// The two fits are not inverses: tsat(psat(T)) - T runs from about -0.26 K
// to +0.9 K, the most just below 12.33 MPa (where psat stays within the
// ranges of calctsat, up to about 647.2 K).
TEST_F(Saturation, TsatOfPsatDiffersFromT) {
    double lo = inf, hi = -inf, phi = 0;
    for (double t = 273.16; steam::calcpsat(t) <= 22.1; t += 0.01) {
        const double p = steam::calcpsat(t);
        const double d = steam::calctsat(p) - t;
        lo = std::min(lo, d);
        if (d > hi) hi = d, phi = p;
    }
    EXPECT_NEAR(lo, -0.26, 0.005);
    EXPECT_NEAR(hi, 0.9, 0.05);
    EXPECT_GT(phi, 12.0);
    EXPECT_LT(phi, 12.33);
    EXPECT_EQ(captured, "");
}

// calcvg divides by psat of the computed saturation temperature, which
// differs from the pressure entered by about -0.5 % to +1.2 %.
TEST_F(Saturation, PsatOfTsatDiffersFromP) {
    double lo = inf, hi = -inf;
    for (double p = 0.000611; p <= 22.07; p *= 1.001) {
        const double r = steam::calcpsat(steam::calctsat(p)) / p - 1;
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_NEAR(lo, -0.005, 0.0005);
    EXPECT_NEAR(hi, 0.012, 0.0005);
}

TEST_F(Saturation, Volumes) {
    const struct {
        double t;
        about vf, vg;
    } cases[] = {
        {273.16, {0.001, 0.00005}, {206.0, 0.5}},
        {373.0, {1.04e-3, 0.005e-3}, {1.68, 0.005}},
        {500.0, {1.2e-3, 0.05e-3}, {7.58e-2, 0.005e-2}},
        {647.29, {3.01e-3, 0.005e-3}, {3.29e-3, 0.005e-3}},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(steam::calcvf(c.t), c.vf.value, c.vf.tolerance) << c.t;
        EXPECT_NEAR(steam::calcvg(c.t), c.vg.value, c.vg.tolerance) << c.t;
    }
}

TEST_F(Saturation, VapourVolumeExceedsLiquidAndFalls) {
    double previous = inf;
    for (double t = 273.16; t <= 647.29; t += 0.01) {
        const double vg = steam::calcvg(t);
        ASSERT_GT(vg, steam::calcvf(t)) << t;
        ASSERT_LT(vg, previous) << t;
        previous = vg;
    }
}

TEST_F(Saturation, EnthalpiesAndEntropies) {
    const struct {
        double t;
        about hf, hfg, hg, sf, sg;
    } cases[] = {
        {273.16, {-0.2, 0.05}, {2.50e3, 5}, {2.50e3, 5}, {5e-4, 0.5e-4}, {9.15, 0.005}},
        {400.0, {533, 0.5}, {2.18e3, 5}, {2.72e3, 5}, {1.60, 0.005}, {7.06, 0.005}},
        {500.0, {976, 0.5}, {1.83e3, 5}, {2.80e3, 5}, {2.58, 0.005}, {6.24, 0.005}},
        {640.0, {1.84e3, 5}, {551, 0.5}, {2.39e3, 5}, {4.04, 0.005}, {4.90, 0.005}},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(steam::calchf(c.t), c.hf.value, c.hf.tolerance) << c.t;
        EXPECT_NEAR(steam::calchfg(c.t), c.hfg.value, c.hfg.tolerance) << c.t;
        EXPECT_NEAR(steam::calchg(c.t), c.hg.value, c.hg.tolerance) << c.t;
        EXPECT_NEAR(steam::calcsf(c.t), c.sf.value, c.sf.tolerance) << c.t;
        EXPECT_NEAR(steam::calcsg(c.t), c.sg.value, c.sg.tolerance) << c.t;
    }
    EXPECT_LT(steam::calchf(273.16), 0.0);  // not raised to 0
    EXPECT_NEAR(steam::calcsg(647.29) - steam::calcsf(647.29), 0.08, 0.005);
    EXPECT_EQ(captured, "");
}

TEST_F(Saturation, VapourEnthalpyAgreesWithLiquidPlusEvaporation) {
    for (double t = 273.16; t <= 647.29; t += 0.01)
        ASSERT_LT(std::fabs(steam::calchg(t) - (steam::calchf(t) + steam::calchfg(t))), 3.0) << t;
}

// Each bound belongs to the piece above it. Within a piece the routines are
// smooth, so the value at the bound minus the value one ulp below is the jump
// between the pieces.
TEST_F(Saturation, PiecesJumpAtTheirBounds) {
    const struct {
        const char *name;
        double (*f)(double);
        double bound;
        about jump;
    } cases[] = {
        {"calchf", steam::calchf, 300.0, {0.08, 0.005}},
        {"calchf", steam::calchf, 600.0, {0.03, 0.005}},
        {"calcsf", steam::calcsf, 300.0, {-3e-4, 0.5e-4}},
        {"calcsf", steam::calcsf, 600.0, {-6e-5, 0.5e-5}},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(c.f(c.bound) - c.f(below(c.bound)), c.jump.value, c.jump.tolerance)
            << c.name << " at " << c.bound;
        // one ulp above the bound, the same piece as at the bound
        EXPECT_NEAR(c.f(above(c.bound)) - c.f(c.bound), 0.0, 1e-9) << c.name << " at " << c.bound;
    }
    EXPECT_EQ(captured, "");
}

// 273.16 and 647.3 K are inside; the next doubles outside, and a NaN, give
// the message once and 0.
TEST_F(Saturation, LiquidRangeMessages) {
    const struct {
        const char *message;
        double (*f)(double);
    } routines[] = {
        {"\n\nFuera de rango en calchf", steam::calchf},
        {"\n\nFuera de rango en calcsf", steam::calcsf},
    };
    for (const auto &r : routines) {
        for (double t : {below(273.16), 273.15, above(647.3), 700.0,
                         std::numeric_limits<double>::quiet_NaN()}) {
            captured.clear();
            EXPECT_EQ(r.f(t), 0.0) << t;
            EXPECT_EQ(captured, r.message) << t;
        }
        captured.clear();
        EXPECT_NE(r.f(273.16), 0.0);
        EXPECT_NE(r.f(647.3), 0.0);  // the high piece, at its limit tau = 0
        EXPECT_EQ(captured, "");
    }
}

}  // namespace
