// The IF97 model: the release's computer-program verification values, the
// consistency of the regions where they meet, the inverse routines' round
// trips and the range failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <steam/if97.h>
#include "steam/if97/if97internal.h"

namespace {

namespace if97 = steam::if97;
namespace detail = steam::if97::detail;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Half a unit in the ninth significant digit of printed, as the release
// prints its check values.
double ninedigits(double printed) {
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - 8) * 1.000001;
}
#define EXPECT_PRINTED(value, printed) EXPECT_NEAR(value, printed, ninedigits(printed))

struct checkvalues {
    double p, t;                    // MPa, K (region 3: rho, kg/m3, and t)
    double v, h, u, s, cp, w;       // region 3: p instead of v
};

void expectgibbs(const if97::state &s, const checkvalues &c) {
    EXPECT_PRINTED(s.v, c.v);
    EXPECT_PRINTED(s.h, c.h);
    EXPECT_PRINTED(s.u, c.u);
    EXPECT_PRINTED(s.s, c.s);
    EXPECT_PRINTED(s.cp, c.cp);
    EXPECT_PRINTED(s.w, c.w);
}

// Tables 5, 15 and 42: regions 1, 2 and 5 through pt, which also picks the
// region.
TEST(If97Verification, BasicEquationsOfRegions125) {
    const struct {
        int region;
        checkvalues c;
    } cases[] = {
        {1, {3, 300, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1, 0.150773921e4}},
        {1, {80, 300, 0.971180894e-3, 0.184142828e3, 0.106448356e3, 0.368563852, 0.401008987e1, 0.163469054e4}},
        {1, {3, 500, 0.120241800e-2, 0.975542239e3, 0.971934985e3, 0.258041912e1, 0.465580682e1, 0.124071337e4}},
        {2, {0.0035, 300, 0.394913866e2, 0.254991145e4, 0.241169160e4, 0.852238967e1, 0.191300162e1, 0.427920172e3}},
        {2, {0.0035, 700, 0.923015898e2, 0.333568375e4, 0.301262819e4, 0.101749996e2, 0.208141274e1, 0.644289068e3}},
        {2, {30, 700, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2, 0.480386523e3}},
        {5, {0.5, 1500, 0.138455090e1, 0.521976855e4, 0.452749310e4, 0.965408875e1, 0.261609445e1, 0.917068690e3}},
        {5, {30, 1500, 0.230761299e-1, 0.516723514e4, 0.447495124e4, 0.772970133e1, 0.272724317e1, 0.928548002e3}},
        {5, {30, 2000, 0.311385219e-1, 0.657122604e4, 0.563707038e4, 0.853640523e1, 0.288569882e1, 0.106736948e4}},
    };
    for (const auto &[region, c] : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " MPa, " << c.t << " K");
        const auto s = if97::pt(c.p, c.t);
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_EQ(s->region, region);
        EXPECT_TRUE(std::isnan(s->x));
        expectgibbs(*s, c);
        EXPECT_DOUBLE_EQ(s->rho * s->v, 1.0);
    }
}

// Table 18: the metastable-vapour equation, through its public routine.
TEST(If97Verification, MetastableVapour) {
    const checkvalues cases[] = {
        {1, 450, 0.192516540, 0.276881115e4, 0.257629461e4, 0.656660377e1, 0.276349265e1, 0.498408101e3},
        {1, 440, 0.186212297, 0.274015123e4, 0.255393894e4, 0.650218759e1, 0.298166443e1, 0.489363295e3},
        {1.5, 450, 0.121685206, 0.272134539e4, 0.253881758e4, 0.629170440e1, 0.362795578e1, 0.481941819e3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " MPa, " << c.t << " K");
        const auto s = if97::metastable(c.p, c.t);
        ASSERT_TRUE(s) << s.error().message;
        expectgibbs(*s, c);
    }
}

// Table 33: region 3 at given (rho, T); pt at the printed pressure gives the
// density back.
TEST(If97Verification, Region3) {
    const checkvalues cases[] = {
        {500, 650, 0.255837018e2, 0.186343019e4, 0.181226279e4, 0.405427273e1, 0.138935717e2, 0.502005554e3},
        {200, 650, 0.222930643e2, 0.237512401e4, 0.226365868e4, 0.485438792e1, 0.446579342e2, 0.383444594e3},
        {500, 750, 0.783095639e2, 0.225868845e4, 0.210206932e4, 0.446971906e1, 0.634165359e1, 0.760696041e3},
    };
    for (const auto &c : cases) {
        const double rho = c.p, t = c.t;
        SCOPED_TRACE(testing::Message() << rho << " kg/m3, " << t << " K");
        const auto s = detail::fromhelmholtz(detail::helmholtz3(rho, t), rho, t);
        EXPECT_PRINTED(s.p, c.v);
        EXPECT_PRINTED(s.h, c.h);
        EXPECT_PRINTED(s.u, c.u);
        EXPECT_PRINTED(s.s, c.s);
        EXPECT_PRINTED(s.cp, c.cp);
        EXPECT_PRINTED(s.w, c.w);
        const auto back = if97::pt(s.p, t);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->region, 3);
        EXPECT_NEAR(back->rho, rho, 1e-12 * rho);
    }
}

// Tables 35 and 36, and the B23 check values of section 4.
TEST(If97Verification, SaturationLineAndB23) {
    const struct {
        double t, p;
    } ps[] = {{300, 0.353658941e-2}, {500, 0.263889776e1}, {600, 0.123443146e2}};
    for (const auto &c : ps) EXPECT_PRINTED(detail::psat(c.t), c.p) << c.t;
    const struct {
        double p, t;
    } ts[] = {{0.1, 0.372755919e3}, {1, 0.453035632e3}, {10, 0.584149488e3}};
    for (const auto &c : ts) EXPECT_PRINTED(detail::tsat(c.p), c.t) << c.p;
    EXPECT_PRINTED(detail::b23p(0.62315e3), 0.165291643e2);
    EXPECT_PRINTED(detail::b23t(0.165291643e2), 0.62315e3);
}

// Tables 7, 9, 24 and 29, and the 2b-2c boundary check values of section
// 6.3.1.
TEST(If97Verification, BackwardEquations) {
    const struct {
        double (*f)(double, double);
        double p, x, t;
    } cases[] = {
        {detail::t1ph, 3, 500, 0.391798509e3},    {detail::t1ph, 80, 500, 0.378108626e3},
        {detail::t1ph, 80, 1500, 0.611041229e3},  {detail::t1ps, 3, 0.5, 0.307842258e3},
        {detail::t1ps, 80, 0.5, 0.309979785e3},   {detail::t1ps, 80, 3, 0.565899909e3},
        {detail::t2ph, 0.001, 3000, 0.534433241e3}, {detail::t2ph, 3, 3000, 0.575373370e3},
        {detail::t2ph, 3, 4000, 0.101077577e4},   {detail::t2ph, 5, 3500, 0.801299102e3},
        {detail::t2ph, 5, 4000, 0.101531583e4},   {detail::t2ph, 25, 3500, 0.875279054e3},
        {detail::t2ph, 40, 2700, 0.743056411e3},  {detail::t2ph, 60, 2700, 0.791137067e3},
        {detail::t2ph, 60, 3200, 0.882756860e3},  {detail::t2ps, 0.1, 7.5, 0.399517097e3},
        {detail::t2ps, 0.1, 8, 0.514127081e3},    {detail::t2ps, 2.5, 8, 0.103984917e4},
        {detail::t2ps, 8, 6, 0.600484040e3},      {detail::t2ps, 8, 7.5, 0.106495556e4},
        {detail::t2ps, 90, 6, 0.103801126e4},     {detail::t2ps, 20, 5.75, 0.697992849e3},
        {detail::t2ps, 80, 5.25, 0.854011484e3},  {detail::t2ps, 80, 5.75, 0.949017998e3},
    };
    for (const auto &c : cases) EXPECT_PRINTED(c.f(c.p, c.x), c.t) << c.p << " MPa, " << c.x;
    // Region 3 (SR3-03(2014), Tables 2, 5 and 12): the 3a-3b boundary, and
    // T and v of (p, h) and (p, s) in both subregions.
    EXPECT_PRINTED(detail::h3ab(25), 0.2095936454e4);
    const struct {
        bool entropy;
        double p, x, t, v;
    } region3[] = {
        {false, 20, 1700, 0.6293083892e3, 0.1749903962e-2}, {false, 50, 2000, 0.6905718338e3, 0.1908139035e-2},
        {false, 100, 2100, 0.7336163014e3, 0.1676229776e-2}, {false, 20, 2500, 0.6418418053e3, 0.6670547043e-2},
        {false, 50, 2400, 0.7351848618e3, 0.2801244590e-2}, {false, 100, 2700, 0.8420460876e3, 0.2404234998e-2},
        {true, 20, 3.8, 0.6282959869e3, 0.1733791463e-2},   {true, 50, 3.6, 0.6297158726e3, 0.1469680170e-2},
        {true, 100, 4.0, 0.7056880237e3, 0.1555893131e-2},  {true, 20, 5.0, 0.6401176443e3, 0.6262101987e-2},
        {true, 50, 4.5, 0.7163687517e3, 0.2332634294e-2},   {true, 100, 5.0, 0.8474332825e3, 0.2449610757e-2},
    };
    for (const auto &c : region3) {
        SCOPED_TRACE(testing::Message() << c.p << " MPa, " << c.x);
        const detail::tv r = c.entropy ? detail::tv3ps(c.p, c.x) : detail::tv3ph(c.p, c.x);
        EXPECT_NEAR(r.t, c.t, 0.5e-7 * 1.000001);
        EXPECT_PRINTED(r.v, c.v);
    }
    // (h, s): SR2-01(2014) Table 3, p of regions 1, 2a, 2b, 2c; SR4-04(2014)
    // Table 5, p of 3a and 3b, and Table 29, Tsat of the two-phase region.
    const struct {
        double (*f)(double, double);
        double h, s, value;
    } hs[] = {
        {detail::p1hs, 0.001, 0, 0.9800980612e-3}, {detail::p1hs, 90, 0, 0.9192954727e2},
        {detail::p1hs, 1500, 3.4, 0.5868294423e2},  {detail::p2hs, 2800, 6.5, 0.1371012767e1},
        {detail::p2hs, 2800, 9.5, 0.1879743844e-2}, {detail::p2hs, 4100, 9.5, 0.1024788997e0},
        {detail::p2hs, 2800, 6, 0.4793911442e1},    {detail::p2hs, 3600, 6, 0.8395519209e2},
        {detail::p2hs, 3600, 7, 0.7527161441e1},    {detail::p2hs, 2800, 5.1, 0.9439202060e2},
        {detail::p2hs, 2800, 5.8, 0.8414574124e1},  {detail::p2hs, 3400, 5.8, 0.8376903879e2},
        {detail::p3hs, 1700, 3.8, 0.2555703246e2},  {detail::p3hs, 2000, 4.2, 0.4540873468e2},
        {detail::p3hs, 2100, 4.3, 0.6078123340e2},  {detail::p3hs, 2600, 5.1, 0.3434999263e2},
        {detail::p3hs, 2400, 4.7, 0.6363924887e2},  {detail::p3hs, 2700, 5.0, 0.8839043281e2},
        {detail::t4hs, 1800, 5.3, 0.3468475498e3},  {detail::t4hs, 2400, 6.0, 0.4251373305e3},
        {detail::t4hs, 2500, 5.5, 0.5225579013e3},
    };
    for (const auto &c : hs) {
        SCOPED_TRACE(testing::Message() << c.h << " kJ/kg, " << c.s << " kJ/(kg K)");
        // Ten significant digits, as the releases print them.
        EXPECT_NEAR(c.f(c.h, c.s), c.value, ninedigits(c.value) / 10);
    }
    EXPECT_NEAR(detail::b2bcp(0.3516004323e4), 0.1e3, 0.5e-7);
    EXPECT_NEAR(detail::b2bch(0.1e3), 0.3516004323e4, 0.5e-6);
    // Region 3 in (p, T) (SR5-05(2016)): the boundaries between the
    // subregions (Tables 3 and 11), then each subregion's volume at two
    // states (Tables 5 and 12), which must also fall in that subregion.
    const struct {
        double (*f)(double);
        double p, t;
    } boundaries[] = {
        {detail::t3ab, 40, 0.6930341408e3},   {detail::t3cd, 25, 0.6493659208e3}, {detail::t3ef, 40, 0.7139593992e3},
        {detail::t3gh, 23, 0.6498873759e3},   {detail::t3ij, 23, 0.6515778091e3}, {detail::t3jk, 23, 0.6558338344e3},
        {detail::t3mn, 22.8, 0.6496054133e3}, {detail::t3op, 22.8, 0.6500106943e3}, {detail::t3qu, 22, 0.6456355027e3},
        {detail::t3rx, 22, 0.6482622754e3},   {detail::t3uv, 22.3, 0.6477996121e3}, {detail::t3wx, 22.3, 0.6482049480e3},
    };
    for (const auto &c : boundaries) EXPECT_NEAR(c.f(c.p), c.t, ninedigits(c.t) / 10) << c.p << " MPa";
    const struct {
        char subregion;
        double p, t, v;
    } volumes[] = {
        {'a', 50, 630, 0.1470853100e-2},     {'a', 80, 670, 0.1503831359e-2},      {'b', 50, 710, 0.2204728587e-2},
        {'b', 80, 750, 0.1973692940e-2},     {'c', 20, 630, 0.1761696406e-2},      {'c', 30, 650, 0.1819560617e-2},
        {'d', 26, 656, 0.2245587720e-2},     {'d', 30, 670, 0.2506897702e-2},      {'e', 26, 661, 0.2970225962e-2},
        {'e', 30, 675, 0.3004627086e-2},     {'f', 26, 671, 0.5019029401e-2},      {'f', 30, 690, 0.4656470142e-2},
        {'g', 23.6, 649, 0.2163198378e-2},   {'g', 24, 650, 0.2166044161e-2},      {'h', 23.6, 652, 0.2651081407e-2},
        {'h', 24, 654, 0.2967802335e-2},     {'i', 23.6, 653, 0.3273916816e-2},    {'i', 24, 655, 0.3550329864e-2},
        {'j', 23.5, 655, 0.4545001142e-2},   {'j', 24, 660, 0.5100267704e-2},      {'k', 23, 660, 0.6109525997e-2},
        {'k', 24, 670, 0.6427325645e-2},     {'l', 22.6, 646, 0.2117860851e-2},    {'l', 23, 646, 0.2062374674e-2},
        {'m', 22.6, 648.6, 0.2533063780e-2}, {'m', 22.8, 649.3, 0.2572971781e-2},  {'n', 22.6, 649.0, 0.2923432711e-2},
        {'n', 22.8, 649.7, 0.2913311494e-2}, {'o', 22.6, 649.1, 0.3131208996e-2},  {'o', 22.8, 649.9, 0.3221160278e-2},
        {'p', 22.6, 649.4, 0.3715596186e-2}, {'p', 22.8, 650.2, 0.3664754790e-2},  {'q', 21.1, 640, 0.1970999272e-2},
        {'q', 21.8, 643, 0.2043919161e-2},   {'r', 21.1, 644, 0.5251009921e-2},    {'r', 21.8, 648, 0.5256844741e-2},
        {'s', 19.1, 635, 0.1932829079e-2},   {'s', 20, 638, 0.1985387227e-2},      {'t', 17, 626, 0.8483262001e-2},
        {'t', 20, 640, 0.6227528101e-2},     {'u', 21.5, 644.6, 0.2268366647e-2},  {'u', 22, 646.1, 0.2296350553e-2},
        {'v', 22.5, 648.6, 0.2832373260e-2}, {'v', 22.3, 647.9, 0.2811424405e-2},  {'w', 22.15, 647.5, 0.3694032281e-2},
        {'w', 22.3, 648.1, 0.3622226305e-2}, {'x', 22.11, 648, 0.4528072649e-2},   {'x', 22.3, 649, 0.4556905799e-2},
        {'y', 22, 646.84, 0.2698354719e-2},  {'y', 22.064, 647.05, 0.2717655648e-2}, {'z', 22, 646.89, 0.3798732962e-2},
        {'z', 22.064, 647.15, 0.3701940010e-2},
    };
    for (const auto &c : volumes) {
        SCOPED_TRACE(testing::Message() << "3" << c.subregion << ", " << c.p << " MPa, " << c.t << " K");
        EXPECT_EQ(detail::subregion3(c.p, c.t), c.subregion);
        // The last state's printed volume lies just over half a unit in
        // the tenth digit above its equation's (summed exactly, the
        // coefficients give 3.70194000947e-3): it is held to one unit.
        const double unit = c.subregion == 'z' && c.p == detail::pc ? 2 : 1;
        EXPECT_NEAR(detail::v3pt(c.p, c.t), c.v, unit * ninedigits(c.v) / 10);
    }
}

// The release's tolerated inconsistencies where two equations meet:
// v 0.05 %, h 0.2 kJ/kg, s 0.2 J/(kg K), cp 1 %, w 1 %.
void expectconsistent(const if97::state &a, const if97::state &b) {
    EXPECT_NEAR(a.v, b.v, 5e-4 * a.v);
    EXPECT_NEAR(a.h, b.h, 0.2);
    EXPECT_NEAR(a.s, b.s, 2e-4);
    EXPECT_NEAR(a.cp, b.cp, 1e-2 * a.cp);
    EXPECT_NEAR(a.w, b.w, 1e-2 * a.w);
}

TEST(If97Boundaries, Regions1And3At62315K) {
    for (double p = detail::psat(detail::t13); p <= 100; p += 4) {
        SCOPED_TRACE(testing::Message() << p << " MPa");
        expectconsistent(detail::region1(p, detail::t13), detail::region3(p, detail::t13));
    }
}

TEST(If97Boundaries, Regions2And3OnB23) {
    for (double t = detail::t13; t <= detail::b23t(100); t += 20) {
        const double p = detail::b23p(t);
        SCOPED_TRACE(testing::Message() << p << " MPa, " << t << " K");
        expectconsistent(detail::region2(p, t), detail::region3side(p, t, false, 0));
    }
}

TEST(If97Boundaries, Regions2And5At107315K) {
    for (double p : {0.001, 1.0, 10.0, 30.0, 50.0}) {
        SCOPED_TRACE(testing::Message() << p << " MPa");
        expectconsistent(detail::region2(p, detail::t25), detail::region5(p, detail::t25));
    }
}

// The saturated phases: pt a hair off the line on either side gives them,
// their Gibbs energies agree, and the line by pressure and by temperature
// are the same line.
TEST(If97Boundaries, SaturationLineFromBothSides) {
    for (double t : {273.15, 300.0, 400.0, 500.0, 600.0, 623.15, 630.0, 640.0, 646.0, 647.0}) {
        SCOPED_TRACE(testing::Message() << t << " K");
        const auto sat = if97::satbytemperature(t);
        ASSERT_TRUE(sat) << sat.error().message;
        const auto &l = sat->liquid, &g = sat->vapour;
        EXPECT_EQ(l.region, 4);
        EXPECT_EQ(l.x, 0);
        EXPECT_EQ(g.x, 1);
        EXPECT_LT(l.v, g.v);
        // Gibbs energy g = h - T s, kJ/kg.
        EXPECT_NEAR(l.h - t * l.s, g.h - t * g.s, 0.2);
        if (t < 647) {
            const auto above = if97::pt(sat->p * (1 + 1e-12), t), below = if97::pt(sat->p * (1 - 1e-12), t);
            ASSERT_TRUE(above && below);
            EXPECT_NEAR(above->v, l.v, 1e-9 * l.v);
            EXPECT_NEAR(above->h, l.h, 1e-9 * std::fabs(l.h) + 1e-12);
            EXPECT_NEAR(below->v, g.v, 1e-9 * g.v);
            EXPECT_NEAR(below->h, g.h, 1e-9 * g.h);
            EXPECT_EQ(above->region, t <= detail::t13 ? 1 : 3);
            EXPECT_EQ(below->region, t <= detail::t13 ? 2 : 3);
        }
        const auto byp = if97::satbypressure(sat->p);
        ASSERT_TRUE(byp);
        EXPECT_NEAR(byp->t, t, 1e-9 * t);
        EXPECT_NEAR(byp->liquid.h, l.h, 1e-6 * std::fabs(l.h) + 1e-9);
        EXPECT_NEAR(byp->vapour.h, g.h, 1e-6 * g.h);
    }
}

// Where the equation is singular the derived properties are NaN, with
// the transport properties that need them; elsewhere they are finite and
// positive.
void expectunderived(const if97::state &s) {
    for (double v : {s.cp, s.cv, s.w, s.kappat, s.k, s.alpha, s.pr}) EXPECT_TRUE(std::isnan(v)) << v;
    EXPECT_FALSE(s.transport);
    EXPECT_TRUE(std::isfinite(s.mu) && s.mu > 0);
    for (double v : {s.v, s.rho, s.u, s.h, s.s}) EXPECT_TRUE(std::isfinite(v)) << v;
}
void expectderived(const if97::state &s) {
    for (double v : {s.cp, s.cv, s.w, s.kappat}) EXPECT_TRUE(std::isfinite(v) && v > 0) << v;
}

// The critical point closes the dome: both phases there are the critical
// state, the critical density, with no cp, cv, w or kappat (cp and kappat
// are infinite there, and the equation's values for all four are those of
// its singularity); (p, T) at the critical point is that state. Below it
// the two densities bracket the critical density, until within about 2e-5
// K of it region 3's isotherm has a single density at the saturation
// pressure: there both phases are the critical isochore's state, again
// without derived properties. Every saturated
// density has the line's pressure, and (p, T) on the line is its liquid; a
// state a hair off the line has a stable slope and a positive cp.
TEST(If97Boundaries, CriticalPoint) {
    const auto bypressure = if97::satbypressure(detail::pc), bytemperature = if97::satbytemperature(detail::tc);
    const auto point = if97::pt(detail::pc, detail::tc);
    ASSERT_TRUE(bypressure && bytemperature && point);
    for (const if97::state *s : {&bypressure->liquid, &bypressure->vapour, &bytemperature->vapour, &*point}) {
        EXPECT_EQ(s->t, detail::tc);
        EXPECT_EQ(s->p, detail::pc);
        EXPECT_EQ(s->rho, detail::rhoc);
        EXPECT_EQ(s->h, bypressure->liquid.h);
        expectunderived(*s);
    }
    EXPECT_EQ(point->region, 3);
    // python3-iapws: h and s of the critical state.
    EXPECT_NEAR(point->h, 2087.5468451171537, 1e-9 * 2087.5);
    EXPECT_NEAR(point->s, 4.412021482236347, 1e-9 * 4.4);
    for (double dt : {1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-8}) {
        SCOPED_TRACE(testing::Message() << "tc - " << dt << " K");
        const auto s = if97::satbytemperature(detail::tc - dt);
        ASSERT_TRUE(s);
        const bool merged = s->liquid.rho == s->vapour.rho;
        EXPECT_EQ(merged, dt < 1e-4);
        if (!merged) {
            EXPECT_GT(s->liquid.rho, detail::rhoc);
            EXPECT_LT(s->vapour.rho, detail::rhoc);
        }
        // Merged, both phases are the critical isochore's state, whose
        // pressure is the line's to 2e-10.
        for (const if97::state *phase : {&s->liquid, &s->vapour}) {
            EXPECT_NEAR(detail::p3(phase->rho, s->t), s->p, (merged ? 2e-10 : 1e-12) * s->p);
            if (merged) {
                EXPECT_EQ(phase->rho, detail::rhoc);
                expectunderived(*phase);
            } else {
                expectderived(*phase);
            }
        }
        const auto on = if97::pt(s->p, s->t);
        ASSERT_TRUE(on);
        EXPECT_EQ(on->region, 3);
        EXPECT_EQ(on->rho, s->liquid.rho);
        EXPECT_EQ(on->h, s->liquid.h);
        EXPECT_TRUE(std::isnan(on->cp) == merged);
        for (double f : {1 - 1e-9, 1 + 1e-9}) {
            const auto near = if97::pt(s->p * f, s->t);
            ASSERT_TRUE(near);
            EXPECT_NEAR(detail::p3(near->rho, s->t), s->p * f, 1e-12 * s->p);
            expectderived(*near);
        }
    }
    // Around the critical point no state has a negative or infinite heat
    // capacity or compressibility: each is a positive number or absent.
    for (double dt : {-1e-3, -1e-6, -1e-9, 0.0, 1e-9, 1e-6, 1e-3})
        for (double dp : {-1e-4, -1e-7, -1e-10, 0.0, 1e-10, 1e-7, 1e-4}) {
            SCOPED_TRACE(testing::Message() << "tc + " << dt << " K, pc + " << dp << " MPa");
            const auto s = if97::pt(detail::pc + dp, detail::tc + dt);
            ASSERT_TRUE(s);
            for (double v : {s->cp, s->cv, s->w, s->kappat}) EXPECT_TRUE(std::isnan(v) || (std::isfinite(v) && v > 0)) << v;
        }
}

// Region 3's density at (p, T) starts from its backward equation (and the
// saturated phases' from those of the line's two sides): it must
// land on the root of the side asked for, the one that Newton steps from
// that branch's far end reach, on both sides of the saturation line (the
// metastable side too, which the backward equations do not describe),
// next to the critical point and across the region. Both satisfy the
// pressure to its rounding; on the flat isotherms next to the critical
// point that leaves the densities 1e-10 apart. That rounding is largest in
// the liquid next to 623.15 K, where the terms of delta phi_delta cancel to
// about 1/4500 of their size: about 6e-13 of p between neighbouring
// densities, so that a density at the root to rounding may miss p by
// twice that.
TEST(If97Boundaries, Region3DensityFromTheBackwardStart) {
    const auto expectsame = [](double p, double t, bool liquid) {
        SCOPED_TRACE(testing::Message() << p << " MPa, " << t << " K, " << (liquid ? "liquid" : "vapour"));
        const if97::state started = detail::region3side(p, t, liquid, 0);
        const double far = liquid || t >= detail::tc ? 799.999 : 1000 * p / (detail::R * t) * (1 + 1e-7);
        const if97::state walked = detail::region3side(p, t, liquid, far);
        EXPECT_NEAR(started.rho, walked.rho, 1e-9 * walked.rho);
        EXPECT_NEAR(detail::p3(started.rho, t), p, 1.5e-12 * p);
        // The stable side's root lies on its side of the critical density.
        if (t < detail::tc && liquid == (p >= detail::psat(t))) {
            EXPECT_EQ(started.rho > detail::rhoc, liquid);
        }
    };
    for (double t = 623.2; t < detail::tc; t += t < 646 ? 0.37 : 0.0371)
        for (double f : {0.97, 0.999, 0.99999, 1.0, 1.00001, 1.001, 1.03}) {
            const double p = detail::psat(t) * f;
            if (p > detail::b23p(t))
                for (bool liquid : {false, true}) expectsame(p, t, liquid);
        }
    for (double p : {16.6, 19.0, 20.5, 21.0, 21.5, 21.9, 22.0, 22.064, 22.1, 22.3, 22.5, 23.0, 23.5, 25.0, 30.0, 40.0, 60.0, 100.0})
        for (double t = 623.15; t <= detail::b23t(p); t += std::fabs(t - detail::tc) < 2 ? 0.05 : 1.3)
            if (p > detail::b23p(t)) expectsame(p, t, t >= detail::tc || p >= detail::psat(t));
    // The saturated phases, each started from its side's backward equation,
    // are those roots at the line's pressure, until they merge next to tc.
    for (double t = 623.2; t < detail::tc - 1e-4; t += t < 646 ? 0.37 : 0.0371) {
        SCOPED_TRACE(testing::Message() << t << " K");
        const double p = detail::psat(t);
        const auto sat = if97::satbytemperature(t);
        ASSERT_TRUE(sat);
        EXPECT_NEAR(sat->liquid.rho, detail::region3side(p, t, true, 799.999).rho, 1e-9 * sat->liquid.rho);
        EXPECT_NEAR(sat->vapour.rho, detail::region3side(p, t, false, 1000 * p / (detail::R * t) * (1 + 1e-7)).rho,
                    1e-9 * sat->vapour.rho);
    }
}

// Region 1's and 2's densities from their one sum in pi are the states'
// densities to rounding, over both regions (a wrong sign or factor of the
// pi-derivative would miss by far more).
TEST(If97Sums, DensityAloneIsTheStates) {
    int seen[3] = {0, 0, 0};
    for (double p : {0.000611213, 0.001, 0.1, 1.0, 10.0, 16.53, 25.0, 50.0, 100.0})
        for (double t = 273.15; t <= detail::t25; t += 1.37) {
            if (!detail::inpt(p, t)) continue;
            const int region = detail::regionof(p, t);
            if (region != 1 && region != 2) continue;
            SCOPED_TRACE(testing::Message() << p << " MPa, " << t << " K, region " << region);
            const double rho = region == 1 ? detail::region1(p, t).rho : detail::region2(p, t).rho;
            EXPECT_NEAR(region == 1 ? detail::density1(p, t) : detail::density2(p, t), rho, 2e-15 * rho);
            ++seen[region];
        }
    EXPECT_GT(seen[1], 100);
    EXPECT_GT(seen[2], 100);
}

// (p, h) and (p, s) give back the (p, T) state they were taken from, in
// every region and on both sides of the dome.
TEST(If97Inverse, RoundTripsFromPT) {
    const struct {
        double p, t;
        int region;
    } cases[] = {
        {0.001, 300, 2},  {0.1, 300, 1},    {3, 300, 1},      {80, 500, 1},     {100, 273.15, 1},
        {16, 620, 1},     {0.1, 400, 2},    {5, 700, 2},      {30, 700, 2},     {100, 1000, 2},
        {20, 640, 3},     {18, 633, 3},     {25, 650, 3},     {22.064, 647.2, 3}, {50, 700, 3},
        {100, 700, 3},    {30, 660, 3},     {0.5, 1500, 5},   {50, 2000, 5},    {10, 1100, 5},
        {0.0006, 273.15, 2}, {22.0, 640, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " MPa, " << c.t << " K");
        const auto s = if97::pt(c.p, c.t);
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_EQ(s->region, c.region);
        const auto h = if97::ph(c.p, s->h), e = if97::ps(c.p, s->s);
        ASSERT_TRUE(h) << h.error().message;
        ASSERT_TRUE(e) << e.error().message;
        for (const if97::state *r : {&*h, &*e}) {
            EXPECT_EQ(r->region, c.region);
            EXPECT_NEAR(r->t, c.t, 1e-11 * c.t);
            EXPECT_NEAR(r->v, s->v, 1e-9 * s->v);
            EXPECT_NEAR(r->cp, s->cp, 1e-8 * s->cp);
        }
        // Region 3's density, and with it h and s, carries the rounding of
        // its pressure, most near the critical point (dp/drho near zero):
        // 1e-12 there, far less in the other regions.
        EXPECT_NEAR(h->h, s->h, 1e-12 * std::fabs(s->h) + 1e-12);
        EXPECT_NEAR(e->s, s->s, 1e-12 * std::fabs(s->s) + 1e-14);
    }
}

// The regions' equations do not meet exactly at 623.15 K, on B23 and at
// 1073.15 K: each side's h and s differ there by up to 0.13 kJ/kg and 2e-4
// kJ/(kg K), above (a gap) or below (an overlap). Across each boundary,
// at pressures that give gaps and overlaps: a value in a gap is found on
// the nearer equation just across the boundary, marked extended; one in
// an overlap on the equation whose state lies nearer the boundary; every
// result has the value asked for to its region's residual; and (p, T) at
// the boundary or a hair either side of it comes back from its h and s.
TEST(If97Inverse, GapsAndOverlapsWhereRegionsMeet) {
    enum where { at13, onb23, at25 };
    const struct {
        where boundary;
        double p;  // MPa
    } cases[] = {{at13, 16.6},  {at13, 20}, {at13, 25}, {at13, 40}, {at13, 50},  {at13, 60},   {at13, 100},
                 {onb23, 17},   {onb23, 20}, {onb23, 25}, {onb23, 30}, {onb23, 40}, {onb23, 60}, {onb23, 80},
                 {onb23, 100},  {at25, 1e-6}, {at25, 0.1}, {at25, 1}, {at25, 10}, {at25, 30},  {at25, 50}};
    for (const auto &c : cases) {
        const double p = c.p, tb = c.boundary == at13 ? detail::t13 : c.boundary == onb23 ? detail::b23t(p) : detail::t25;
        // The states on each side's equation at the boundary.
        const if97::state lo = c.boundary == at13   ? detail::region1(p, tb)
                               : c.boundary == onb23 ? detail::region3side(p, tb, p >= detail::pc, 0)
                                                     : detail::region2(p, tb);
        const if97::state hi = c.boundary == at13   ? detail::region3side(p, tb, true, 0)
                               : c.boundary == onb23 ? detail::region2(p, tb)
                                                     : detail::region5(p, tb);
        for (bool entropy : {false, true}) {
            const auto valueof = [&](const if97::state &s) { return entropy ? s.s : s.h; };
            const auto inverse = [&](double v) { return entropy ? if97::ps(p, v) : if97::ph(p, v); };
            const double va = valueof(lo), vb = valueof(hi), slope = entropy ? lo.cp / tb : lo.cp;
            const bool gap = vb > va;
            for (double f : {-0.5, 0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0, 1.5}) {
                const double value = va + f * (vb - va);
                SCOPED_TRACE(testing::Message() << p << " MPa, " << tb << " K, " << (entropy ? "s" : "h") << " = "
                                                << value << (gap ? " (gap)" : " (overlap)"));
                const auto r = inverse(value);
                ASSERT_TRUE(r) << r.error().message;
                // The residuals steam/if97.h gives: region 1's here, at
                // 623.15 K, is its sums' rounding where they cancel.
                EXPECT_NEAR(valueof(*r), value, (r->region == 3 ? 1e-12 : 1e-13) * std::fabs(value));
                EXPECT_LE(std::fabs(r->t - tb), 2 * std::fabs(vb - va) / slope + 1e-9);
                EXPECT_EQ(r->extended, gap && f > 0 && f < 1);
                if (r->extended) {
                    EXPECT_EQ(r->region, f < 0.5 ? lo.region : hi.region);
                }
            }
            for (double dt : {-1e-6, 0.0, 1e-6}) {
                const auto s = if97::pt(p, tb + dt);
                ASSERT_TRUE(s);
                const auto r = inverse(valueof(*s));
                ASSERT_TRUE(r);
                EXPECT_EQ(r->region, s->region) << dt;
                EXPECT_NEAR(r->t, s->t, 1e-11 * s->t) << dt;
                EXPECT_FALSE(r->extended);
            }
        }
    }
    // Two that came back as the boundary's state with status 0.
    for (double h : {3926.0, 1575.989}) {
        const auto r = if97::ph(50, h);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->h, h, 1e-14 * h);
        EXPECT_TRUE(r->extended);
    }
}

TEST(If97Inverse, TwoPhase) {
    for (double p : {0.001, 0.1, 1.0, 10.0, 16.0, 18.0, 21.0, 22.0}) {
        const auto sat = if97::satbypressure(p);
        ASSERT_TRUE(sat);
        const auto &l = sat->liquid, &g = sat->vapour;
        for (double x : {0.01, 0.5, 0.99}) {
            SCOPED_TRACE(testing::Message() << p << " MPa, x = " << x);
            const auto h = if97::ph(p, l.h + x * (g.h - l.h)), e = if97::ps(p, l.s + x * (g.s - l.s));
            ASSERT_TRUE(h && e);
            for (const if97::state *r : {&*h, &*e}) {
                EXPECT_EQ(r->region, 4);
                EXPECT_EQ(r->t, sat->t);
                EXPECT_NEAR(r->x, x, 1e-12);
                EXPECT_NEAR(r->v, l.v + x * (g.v - l.v), 1e-12 * g.v);
                EXPECT_TRUE(std::isnan(r->cp) && std::isnan(r->w));
            }
        }
    }
}

TEST(If97Range, Failures) {
    const struct {
        double p, t;
    } pt[] = {{nan, 300},   {1, nan},      {0, 300},       {-1, 300},   {1, 273.14},   {100.1, 300},
              {50.1, 1500}, {1, 2273.16},  {1e9, 300},     {1e-320, 500}, {1e-155, 500}, {9.9e-101, 300},
              {-0.0, 500},  {5e-324, 1500}};
    const std::string range =
        "273.15 to 1073.15 K at 1e-100 to 100 MPa, 1073.15 to 2273.15 K at 1e-100 to 50 MPa";
    for (const auto &c : pt) {
        const auto s = if97::pt(c.p, c.t);
        ASSERT_FALSE(s) << c.p << " MPa, " << c.t << " K";
        EXPECT_NE(s.error().message.find(range), std::string::npos) << s.error().message;
    }
    EXPECT_TRUE(if97::pt(100, 273.15) && if97::pt(50, 2273.15) && if97::pt(100, 1073.15));
    // Below the lowest pressure region 2's derivatives overflow: (p, h) and
    // (p, s) refuse it as (p, T) does, and at it every property is finite.
    for (double p : {1e-320, 1e-200, 9.9e-101}) {
        for (const auto &r : {if97::ph(p, 3000), if97::ps(p, 100)}) {
            ASSERT_FALSE(r) << p;
            EXPECT_NE(r.error().message.find(range), std::string::npos) << r.error().message;
        }
    }
    for (double t : {273.15, 500.0, 1073.15, 2273.15}) {
        SCOPED_TRACE(testing::Message() << if97::pmin << " MPa, " << t << " K");
        const auto s = if97::pt(if97::pmin, t);
        ASSERT_TRUE(s) << s.error().message;
        for (double v : {s->v, s->rho, s->u, s->h, s->s, s->cp, s->cv, s->w, s->kappat})
            EXPECT_TRUE(std::isfinite(v) && v != 0) << v;
        const auto h = if97::ph(if97::pmin, s->h), e = if97::ps(if97::pmin, s->s);
        ASSERT_TRUE(h && e);
        EXPECT_NEAR(h->t, t, 1e-9 * t);
        EXPECT_NEAR(e->t, t, 1e-9 * t);
    }

    // A volume or an entropy only a gas below the lowest pressure has, along
    // an isotherm: refused, naming that pressure.
    for (const auto &r : {if97::trho(273.16, 1e-269), if97::tv(500, 1e150), if97::ts(300, 1e4),
                          if97::tv(700, 1e200), if97::trho(1500, 1e-250)}) {
        ASSERT_FALSE(r) << r->p << " MPa";
        EXPECT_NE(r.error().message.find("below the lowest of the IF97 range"), std::string::npos)
            << r.error().message;
    }

    for (double p : {nan, 0.000611, 22.0641, -1.0}) {
        const auto s = if97::satbypressure(p);
        ASSERT_FALSE(s) << p;
        EXPECT_NE(s.error().message.find("611.213 Pa to 22.064 MPa, 273.15 to 647.096 K"), std::string::npos)
            << s.error().message;
    }
    for (double t : {nan, 273.14, 647.0961}) EXPECT_FALSE(if97::satbytemperature(t)) << t;

    // Above or below the values an isobar reaches, the message names its
    // lowest and highest, at tmin and at the highest temperature.
    const struct {
        double p, value;
        bool enthalpy;
        double tlow, thigh;
    } beyond[] = {{1, -100, true, 273.15, 2273.15},   {1, 8000, true, 273.15, 2273.15},
                  {60, 7000, true, 273.15, 1073.15},  {60, -1, true, 273.15, 1073.15},
                  {1, -1, false, 273.15, 2273.15},    {1, 12, false, 273.15, 2273.15},
                  {0.001, -5, true, 273.15, 2273.15}, {100, 1e6, false, 273.15, 1073.15}};
    for (const auto &c : beyond) {
        SCOPED_TRACE(testing::Message() << c.p << " MPa, " << c.value);
        const auto r = c.enthalpy ? if97::ph(c.p, c.value) : if97::ps(c.p, c.value);
        ASSERT_FALSE(r);
        const auto lo = if97::pt(c.p, c.tlow), hi = if97::pt(c.p, c.thigh);
        char bounds[128];
        std::snprintf(bounds, sizeof bounds, " MPa outside the IF97 range: %s to %s",
                      steam::shortest(c.enthalpy ? lo->h : lo->s).c_str(),
                      steam::shortest(c.enthalpy ? hi->h : hi->s).c_str());
        EXPECT_NE(r.error().message.find(bounds), std::string::npos) << r.error().message;
    }
    EXPECT_FALSE(if97::ps(1, nan));
    EXPECT_FALSE(if97::ph(100.5, 1000));

    // The metastable equation covers vapour below the saturation
    // temperature down to 5 % moisture, up to 10 MPa.
    EXPECT_FALSE(if97::metastable(1, 460));   // above Ts(1 MPa) = 453.04 K
    EXPECT_FALSE(if97::metastable(1, 300));   // far into the dome
    EXPECT_FALSE(if97::metastable(11, 580));  // above 10 MPa
}

TEST(If97Saturation, ClassicFields) {
    const auto s = if97::satbypressure(1.0);
    ASSERT_TRUE(s);
    const steam::satstate c = if97::classic(*s);
    EXPECT_EQ(c.t, s->t);
    EXPECT_EQ(c.p, 1.0);
    EXPECT_EQ(c.vf, s->liquid.v);
    EXPECT_EQ(c.vg, s->vapour.v);
    EXPECT_EQ(c.hfg, s->vapour.h - s->liquid.h);
    EXPECT_EQ(c.sg, s->vapour.s);
}

}  // namespace

// A state without its optional parts has the same thermodynamic fields, to
// the bit, and NaN where the parts left out would be.
TEST(If97Parts, OnlyThePartsAskedFor) {
    const auto same = [](const if97::state &a, const if97::state &b) {
        for (double if97::state::*f : {&if97::state::v, &if97::state::h, &if97::state::s, &if97::state::cp,
                                        &if97::state::w, &if97::state::kappat, &if97::state::mujt})
            if (!(a.*f == b.*f || (std::isnan(a.*f) && std::isnan(b.*f)))) return false;
        return a.region == b.region;
    };
    for (const auto &[p, t] : {std::pair{3.0, 300.0}, {1.0, 500.0}, {25.0, 650.0}, {30.0, 1100.0}}) {
        SCOPED_TRACE(testing::Message() << p << " MPa, " << t << " K");
        const auto all = if97::pt(p, t), none = if97::ptparts(p, t, 0),
                   transport = if97::ptparts(p, t, if97::transportpart);
        ASSERT_TRUE(all && none && transport);
        EXPECT_TRUE(same(*all, *none) && same(*all, *transport));
        EXPECT_TRUE(all->transport && std::isfinite(all->epsilon));
        EXPECT_TRUE(!none->transport && std::isnan(none->mu) && std::isnan(none->k) && std::isnan(none->epsilon));
        EXPECT_EQ(transport->k, all->k);
        EXPECT_TRUE(std::isnan(transport->epsilon));
        const auto h = if97::phparts(p, all->h, 0), s = if97::psparts(p, all->s, if97::dielectricpart);
        ASSERT_TRUE(h && s);
        EXPECT_TRUE(std::isnan(h->mu) && std::isnan(h->epsilon) && std::isnan(s->mu));
        EXPECT_EQ(s->epsilon, if97::ps(p, all->s)->epsilon);
    }
    const auto sat = if97::satbytemperatureparts(640, 0), full = if97::satbytemperature(640);
    ASSERT_TRUE(sat && full);
    EXPECT_TRUE(same(sat->liquid, full->liquid) && same(sat->vapour, full->vapour));
    EXPECT_TRUE(std::isnan(sat->sigma) && std::isnan(sat->vapour.mu) && std::isfinite(full->sigma));
    const auto byp = if97::satbypressureparts(1, if97::transportpart);
    ASSERT_TRUE(byp);
    EXPECT_EQ(byp->sigma, if97::satbypressure(1)->sigma);
}

// ln pi of regions 2 and 5 (the library's own, the same on every SIMD
// target): within one unit in the last place of the C library's over the
// formulation's pressures, at the edges of its mantissa's range and where it
// hands over to the C library (zero, negative, subnormal, infinite, NaN).
TEST(If97Sums, LnPiFollowsTheLogarithm) {
    const auto within1ulp = [](double x) {
        const double ours = detail::lnpi(x), libm = std::log(x);
        return std::fabs(ours - libm) <= std::fabs(std::nextafter(libm, 0.0) - libm) * 1.0000001;
    };
    for (double e = -100; e <= 2; e += 0.0137) EXPECT_TRUE(within1ulp(std::pow(10.0, e))) << e;
    const double cut = std::sqrt(0.5);
    for (const double x : {1.0, std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0), cut, std::nextafter(cut, 0.0),
                           std::nextafter(cut, 1.0), 2 * cut, 2.0, 0.5, 1e-100, 100.0,
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::max()})
        EXPECT_TRUE(within1ulp(x)) << x;
    EXPECT_EQ(detail::lnpi(1.0), 0.0);
    EXPECT_EQ(detail::lnpi(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(detail::lnpi(-1.0)));
    EXPECT_TRUE(std::isnan(detail::lnpi(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(detail::lnpi(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_EQ(detail::lnpi(1e-310), std::log(1e-310));
}
