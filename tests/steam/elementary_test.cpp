// The library's own exponential and logarithms against 80-bit long double
// arithmetic over millions of arguments, in units in the last place of the
// double result; two lanes against one double, bit for bit; the exact cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace elementary {
#include "steam/elementary-inl.h"
}

namespace {

using elementary::expof, elementary::lnof, elementary::lnonepof, elementary::twolanes;

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// |y - exact| in units of the last place of the double nearest exact.
double ulps(double y, long double exact) {
    const int e = std::ilogb(static_cast<double>(exact));
    return static_cast<double>(std::fabs(static_cast<long double>(y) - exact) / std::ldexp(1.0L, e - 52));
}

enum class spread { even, logarithmic, negativelog };

struct range {
    const char *name;
    double (*f)(double);
    twolanes (*lanes)(twolanes);
    long double (*exact)(long double);
    double lo, hi;  // for logarithmic spreads, of the magnitude
    spread how;
    double most;    // ulps
};

// Arguments over a range: evenly, or evenly in the logarithm of the
// magnitude (negated for negativelog), ends included.
double argument(const range &r, std::mt19937_64 &g, int i, int n) {
    const double u = i == 0 ? 0.0 : i == n - 1 ? 1.0 : std::uniform_real_distribution<double>(0.0, 1.0)(g);
    if (r.how == spread::even) return r.lo + (r.hi - r.lo) * u;
    const double x = std::exp(std::log(r.lo) + (std::log(r.hi) - std::log(r.lo)) * u);
    return r.how == spread::negativelog ? -x : x;
}

// Each function for one double and for two lanes.
template <class V>
V exp1(V x) {
    return expof(x);
}
template <class V>
V ln1(V x) {
    return lnof(x);
}
template <class V>
V lnonep1(V x) {
    return lnonepof(x);
}
long double expl1(long double x) { return std::exp(x); }
long double logl1(long double x) { return std::log(x); }
long double log1pl1(long double x) { return std::log1p(x); }
// ln(1 - e^-y), the ideal-gas part's terms, from e^-y as the double it is.
template <class V>
V lnonemexp(V y) {
    return lnonepof(-expof(-y));
}
long double lnonemexpl(long double y) { return std::log1p(-static_cast<long double>(expof(-static_cast<double>(y)))); }

constexpr int points = 2'000'000;

const range ranges[] = {
    {"expof, -708..709", exp1<double>, exp1<twolanes>, expl1, -708.0, 709.0, spread::even, 0.9},
    {"expof, -1..1", exp1<double>, exp1<twolanes>, expl1, -1.0, 1.0, spread::even, 0.9},
    {"expof, tiny negative", exp1<double>, exp1<twolanes>, expl1, 1e-300, 1e-1, spread::negativelog, 0.9},
    {"expof, tiny positive", exp1<double>, exp1<twolanes>, expl1, 1e-300, 1e-1, spread::logarithmic, 0.9},
    {"lnof, 1e-300..1e300", ln1<double>, ln1<twolanes>, logl1, 1e-300, 1e300, spread::logarithmic, 0.9},
    {"lnof, 0.5..2", ln1<double>, ln1<twolanes>, logl1, 0.5, 2.0, spread::even, 0.9},
    {"lnonepof, -1..1", lnonep1<double>, lnonep1<twolanes>, log1pl1, -1.0 + 0x1p-52, 1.0, spread::even, 0.9},
    {"lnonepof, tiny negative", lnonep1<double>, lnonep1<twolanes>, log1pl1, 1e-300, 1e-1, spread::negativelog, 0.9},
    {"lnonepof, tiny positive", lnonep1<double>, lnonep1<twolanes>, log1pl1, 1e-300, 1e-1, spread::logarithmic, 0.9},
    {"lnonepof(-expof(-y)), y 0.3..80", lnonemexp<double>, lnonemexp<twolanes>, lnonemexpl, 0.3, 80.0, spread::logarithmic, 0.9},
};

TEST(Elementary, WithinAUnitInTheLastPlace) {
    for (const range &r : ranges) {
        std::mt19937_64 g(20261223);
        double worst = 0, at = 0;
        for (int i = 0; i < points; ++i) {
            const double x = argument(r, g, i, points);
            const double e = ulps(r.f(x), r.exact(x));
            if (!(e <= worst)) worst = e, at = x;
        }
        EXPECT_LE(worst, r.most) << r.name << ": " << worst << " ulp at " << at;
        std::printf("%s: at most %.3f ulp (at %.17g)\n", r.name, worst, at);
    }
}

TEST(Elementary, TwoLanesHaveTheBitsOfOneDouble) {
    for (const range &r : ranges) {
        std::mt19937_64 g(7);
        for (int i = 0; i < 200'000; i += 2) {
            const double a = argument(r, g, i, 200'000), b = argument(r, g, i + 1, 200'000);
            const twolanes y = r.lanes(twolanes(a, b));
            ASSERT_EQ(bits(y[0]), bits(r.f(a))) << r.name << " at " << a;
            ASSERT_EQ(bits(y[1]), bits(r.f(b))) << r.name << " at " << b;
        }
    }
}

TEST(Elementary, ExactCases) {
    EXPECT_EQ(expof(0.0), 1.0);
    EXPECT_EQ(lnof(1.0), 0.0);
    EXPECT_EQ(lnonepof(0.0), 0.0);
    // ln(1 + x) = x - x^2/2 + ..., which rounds to x.
    for (const double x : {0x1p-60, -0x1p-60, 1e-200, -1e-300}) EXPECT_EQ(lnonepof(x), x) << x;
    // e^x near x = 0 is 1 + x to the rounding.
    EXPECT_EQ(expof(0x1p-60), 1.0);
    // Powers of two whose logarithm's first part is exact.
    for (const int k : {-1000, -1, 1, 2, 1000}) {
        const long double exact = k * 0.693147180559945309417232121458176568L;
        EXPECT_LE(ulps(lnof(std::ldexp(1.0, k)), exact), 0.5) << k;
    }
    // The range's ends are normal numbers.
    EXPECT_TRUE(std::isnormal(expof(-708.0)));
    EXPECT_TRUE(std::isnormal(expof(709.0)));
    EXPECT_LE(ulps(expof(-708.0), std::exp(-708.0L)), 0.9);
    EXPECT_LE(ulps(expof(709.0), std::exp(709.0L)), 0.9);
}

}  // namespace
