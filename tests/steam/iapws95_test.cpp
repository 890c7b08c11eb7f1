// The IAPWS-95 model: the verification tables of its release and of the
// releases it uses (auxiliary saturation equations, melting and sublimation
// curves, viscosity, thermal conductivity), the range and its failures, and
// the round trips of every input pair.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <steam/iapws95.h>
#include "steam/iapws95/iapws95internal.h"
#include "steam/if97/if97internal.h"

namespace {

namespace iapws95 = steam::iapws95;
namespace detail = steam::iapws95::detail;

// Half a unit in the last of the significant digits of printed, as the
// releases print their check values.
double half(double printed, int digits) {
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - (digits - 1)) * 1.000001;
}
#define EXPECT_PRINTED(value, printed) EXPECT_NEAR(value, printed, half(printed, 9))
#define EXPECT_DIGITS(value, printed, digits) EXPECT_NEAR(value, printed, half(printed, digits))

// R6-95(2018) Table 6: the two parts of the Helmholtz energy and their
// derivatives at T = 500 K, rho = 838.025 kg/m3.
TEST(Iapws95Verification, HelmholtzEnergyAtTheCheckPoint) {
    const double delta = 838.025 / iapws95::rhoc, tau = iapws95::tc / 500.0;
    const detail::helmholtz i = detail::ideal(delta, tau), r = detail::residual(delta, tau);
    EXPECT_PRINTED(i.phi, 0.204797733e1);
    EXPECT_PRINTED(i.phid, 0.384236747);
    EXPECT_PRINTED(i.phidd, -0.147637878);
    EXPECT_PRINTED(i.phit, 0.904611106e1);
    EXPECT_PRINTED(i.phitt, -0.193249185e1);
    EXPECT_EQ(i.phidt, 0.0);
    EXPECT_PRINTED(r.phi, -0.342693206e1);
    EXPECT_PRINTED(r.phid, -0.364366650);
    EXPECT_PRINTED(r.phidd, 0.856063701);
    EXPECT_PRINTED(r.phit, -0.581403435e1);
    EXPECT_PRINTED(r.phitt, -0.223440737e1);
    EXPECT_PRINTED(r.phidt, -0.112176915e1);
}

// The derivatives against central differences of the function itself, near
// the critical point too, where the non-analytic terms dominate.
TEST(Iapws95Verification, DerivativesAreThoseOfTheFunction) {
    const struct {
        double delta, tau;
    } points[] = {{2.6, 1.29}, {0.01, 0.72}, {1.05, 1.002}, {0.93, 0.998}, {1.0, 1.01}, {3.5, 2.4}};
    for (const auto &[d, t] : points) {
        SCOPED_TRACE(testing::Message() << "delta " << d << ", tau " << t);
        const double h = 1e-5;
        auto f = [](double a, double b) {
            const detail::helmholtz i = detail::ideal(a, b), r = detail::residual(a, b);
            return detail::helmholtz{i.phi + r.phi, i.phid + r.phid, 0, i.phit + r.phit, 0, 0};
        };
        const detail::helmholtz i = detail::ideal(d, t), r = detail::residual(d, t);
        const auto dp = f(d * (1 + h), t), dm = f(d * (1 - h), t);
        const auto tp = f(d, t * (1 + h)), tm = f(d, t * (1 - h));
        auto near = [](double numeric, double exact) {
            EXPECT_NEAR(numeric, exact, 1e-6 * std::fmax(1.0, std::fabs(exact)));
        };
        near((dp.phi - dm.phi) / (2 * h * d), i.phid + r.phid);
        near((tp.phi - tm.phi) / (2 * h * t), i.phit + r.phit);
        near((dp.phid - dm.phid) / (2 * h * d), i.phidd + r.phidd);
        near((tp.phit - tm.phit) / (2 * h * t), i.phitt + r.phitt);
        near((tp.phid - tm.phid) / (2 * h * t), r.phidt);
    }
}

// The residual part's delta-derivatives along an isotherm, from its factors
// in tau made once, and from the factors in delta a state shares with the
// conductivity's reference, against the whole part taken term by term: at
// the states of (p, T) from the dilute gas to the dense liquid at 1000 MPa,
// and near the critical point, where the non-analytic terms count.
TEST(Iapws95Evaluation, IsothermFactorsGiveTheResidualPart) {
    std::vector<std::pair<double, double>> points;  // delta, tau
    for (double t : {252.0, 300.0, 400.0, 550.0, 640.0, 647.2, 650.0, 700.0, 1000.0, 1273.0})
        for (double p : {1e-3, 0.1, 1.0, 10.0, 22.0, 30.0, 100.0, 1000.0})
            if (const auto s = iapws95::pt(p, t)) points.push_back({s->rho / iapws95::rhoc, iapws95::tc / t});
    for (double d : {0.9, 0.97, 1.0, 1.02, 1.1})
        for (double t : {0.995, 0.9995, 1.0005, 1.005}) points.push_back({d, t});
    ASSERT_GT(points.size(), 90u);
    for (const auto &[d, t] : points) {
        SCOPED_TRACE(testing::Message() << "delta " << d << ", tau " << t);
        const detail::helmholtz whole = detail::residual(d, t);
        for (const detail::helmholtz &r : {detail::residualdelta(d, detail::factorsof(t)), detail::residualdelta(d, t)}) {
            // In the scaled forms the properties take them in (p/(rho R T) =
            // 1 + delta phid, ...), against the ideal gas's 1: the sums of the
            // dense liquid carry terms of 1e3 and their rounding.
            auto near = [](double ours, double exact) {
                EXPECT_NEAR(ours, exact, 1e-12 * std::fmax(1.0, std::fabs(exact)));
            };
            near(r.phi, whole.phi);
            near(d * r.phid, d * whole.phid);
            near(d * d * r.phidd, d * d * whole.phidd);
        }
        const detail::helmholtz shared = detail::residual(detail::factorsofdelta(d), t);
        EXPECT_EQ(shared.phi, whole.phi);
        EXPECT_EQ(shared.phitt, whole.phitt);
    }
}

// The ideal-gas part and the residual part's exp(-delta^c), which the
// library's own exponential and logarithms make two at a time, against the
// same formulas in 80-bit arithmetic: phi0 - ln delta and tau dphi0/dtau,
// tau^2 d2phi0/dtau2 over the temperatures from 250 K to 2300 K, and each
// exp(-delta^c) from the dilute gas to the densest liquid, zero where it
// would be below the least normal double.
TEST(Iapws95Evaluation, ElementaryFunctionsOfTheParts) {
    constexpr long double n0[9] = {0.0L, -8.3204464837497L, 6.6832105275932L, 3.00632L, 0.012436L,
                                   0.97315L, 1.27950L, 0.96956L, 0.24873L};
    constexpr long double g0[9] = {0, 0, 0, 0, 1.28728967L, 3.53734222L, 7.74073708L, 9.24437796L, 27.5075105L};
    for (int k = 0; k <= 20000; ++k) {
        const double t = 250.0 + 2050.0 * k / 20000, tau = iapws95::tc / t;
        const long double T = tau;
        long double f = n0[1] + n0[2] * T + n0[3] * std::log(T), ft = n0[2] * T + n0[3], ftt = -n0[3];
        for (int i = 4; i <= 8; ++i) {
            const long double e = std::exp(-g0[i] * T), gt = g0[i] * T;
            f += n0[i] * std::log1p(-e);
            ft += n0[i] * gt * e / (1 - e);
            ftt -= n0[i] * gt * gt * e / ((1 - e) * (1 - e));
        }
        const detail::helmholtz i = detail::idealtau(tau);
        for (const auto &[ours, exact] : {std::pair{i.phi, f}, std::pair{tau * i.phit, ft}, std::pair{tau * tau * i.phitt, ftt}}) {
            // Against the terms' size: phi0 passes through zero near 551 K.
            ASSERT_LE(std::fabs(ours - exact), 4e-15 * std::fmax(1.0L, std::fabs(exact)))
                << "at " << t << " K: " << ours << " against " << static_cast<double>(exact);
        }
    }
    constexpr int c[5] = {1, 2, 3, 4, 6};
    for (int k = 0; k <= 20000; ++k) {
        const double delta = std::exp(std::log(1e-9) + (std::log(4.0) - std::log(1e-9)) * k / 20000);
        const detail::deltafactors d = detail::factorsofdelta(delta);
        for (int r = 0; r < 5; ++r) {
            const long double exact = std::exp(-static_cast<long double>(d.power[c[r]]));
            if (d.power[c[r]] >= 708.0) {
                EXPECT_EQ(d.E[r], 0.0) << "delta " << delta << ", c " << c[r];
                continue;
            }
            ASSERT_LE(std::fabs(d.E[r] - exact) / exact, 2.3e-16) << "delta " << delta << ", c " << c[r];
        }
    }
}

// R6-95(2018) Table 7: single-phase states from (T, rho).
TEST(Iapws95Verification, SinglePhaseStates) {
    const struct {
        double t, rho, p, cv, w, s;
    } cases[] = {
        {300, 0.9965560e3, 0.992418352e-1, 0.413018112e1, 0.150151914e4, 0.393062643},
        {300, 0.1005308e4, 0.200022515e2, 0.406798347e1, 0.153492501e4, 0.387405401},
        {300, 0.1188202e4, 0.700004704e3, 0.346135580e1, 0.244357992e4, 0.132609616},
        {500, 0.4350000, 0.999679423e-1, 0.150817541e1, 0.548314253e3, 0.794488271e1},
        {500, 0.4532000e1, 0.999938125, 0.166991025e1, 0.535739001e3, 0.682502725e1},
        {500, 0.8380250e3, 0.100003858e2, 0.322106219e1, 0.127128441e4, 0.256690919e1},
        {500, 0.1084564e4, 0.700000405e3, 0.307437693e1, 0.241200877e4, 0.203237509e1},
        {647, 0.3580000e3, 0.220384756e2, 0.618315728e1, 0.252145078e3, 0.432092307e1},
        {900, 0.2410000, 0.100062559, 0.175890657e1, 0.724027147e3, 0.916653194e1},
        {900, 0.5261500e2, 0.200000690e2, 0.193510526e1, 0.698445674e3, 0.659070225e1},
        {900, 0.8707690e3, 0.700000006e3, 0.266422350e1, 0.201933608e4, 0.417223802e1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " K, " << c.rho << " kg/m3");
        const auto s = iapws95::trho(c.t, c.rho);
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_EQ(s->region, 0);
        EXPECT_PRINTED(s->p, c.p);
        EXPECT_PRINTED(s->cv, c.cv);
        EXPECT_PRINTED(s->w, c.w);
        EXPECT_PRINTED(s->s, c.s);
        // The same state from its pressure and temperature.
        const auto q = iapws95::pt(s->p, c.t);
        ASSERT_TRUE(q) << q.error().message;
        EXPECT_NEAR(q->rho, c.rho, 1e-11 * c.rho);
    }
}

// R6-95(2018) Table 8: the saturation line by temperature, and the same
// states by their pressure.
TEST(Iapws95Verification, SaturationStates) {
    const struct {
        double t, p, rhol, rhov, hl, hv, sl, sv;
    } cases[] = {
        {275, 0.698451167e-3, 0.999887406e3, 0.550664919e-2, 0.775972202e1, 0.250428995e4, 0.283094670e-1,
         0.910660121e1},
        {450, 0.932203564, 0.890341250e3, 0.481200360e1, 0.749161585e3, 0.277441078e4, 0.210865845e1,
         0.660921221e1},
        {625, 0.169082693e2, 0.567090385e3, 0.118290280e3, 0.168626976e4, 0.255071625e4, 0.380194683e1,
         0.518506121e1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " K");
        const auto s = iapws95::satbytemperature(c.t);
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_PRINTED(s->p, c.p);
        EXPECT_PRINTED(s->liquid.rho, c.rhol);
        EXPECT_PRINTED(s->vapour.rho, c.rhov);
        EXPECT_PRINTED(s->liquid.h, c.hl);
        EXPECT_PRINTED(s->vapour.h, c.hv);
        EXPECT_PRINTED(s->liquid.s, c.sl);
        EXPECT_PRINTED(s->vapour.s, c.sv);
        EXPECT_EQ(s->liquid.region, 4);
        EXPECT_EQ(s->liquid.x, 0.0);
        EXPECT_EQ(s->vapour.x, 1.0);
        // Equal Gibbs energies: the condition the line was solved from.
        EXPECT_NEAR(s->liquid.g, s->vapour.g, 1e-9 * std::fabs(s->vapour.h));
        const auto q = iapws95::satbypressure(s->p);
        ASSERT_TRUE(q) << q.error().message;
        EXPECT_NEAR(q->t, c.t, 1e-10 * c.t);
        EXPECT_NEAR(q->vapour.rho, s->vapour.rho, 1e-9 * c.rhov);
    }
}

// The line to the critical point: the densities close in on rhoc, and the
// pressure on pc, monotonically; at tc both phases are the critical state.
TEST(Iapws95Saturation, ReachesTheCriticalPoint) {
    double last = 0;
    for (double dt : {1.0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5}) {
        SCOPED_TRACE(testing::Message() << dt << " K below tc");
        const auto s = iapws95::satbytemperature(iapws95::tc - dt);
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_GT(s->liquid.rho, iapws95::rhoc);
        EXPECT_LT(s->vapour.rho, iapws95::rhoc);
        EXPECT_GT(s->p, last);
        EXPECT_NEAR(s->liquid.g, s->vapour.g, 1e-9 * s->vapour.h);
        last = s->p;
        const auto q = iapws95::satbypressure(s->p);
        ASSERT_TRUE(q) << q.error().message;
        EXPECT_NEAR(q->t, iapws95::tc - dt, 1e-6);
    }
    const auto c = iapws95::satbytemperature(iapws95::tc);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->liquid.rho, iapws95::rhoc);
    EXPECT_EQ(c->vapour.rho, iapws95::rhoc);
    EXPECT_EQ(c->p, iapws95::pc);
    EXPECT_TRUE(iapws95::satbypressure(iapws95::pc));
}

// SR1-86(1992): the auxiliary equations at the points they are tied to, and
// within the supplementary release's tolerances of IAPWS-95 itself (0.025 %
// in pressure, 0.2 % in density) along the line.
TEST(Iapws95Auxiliary, SaturationEquations) {
    const auto triple = detail::auxiliary(273.16);
    EXPECT_DIGITS(triple.p, 611.657e-6, 6);
    const auto boiling = detail::auxiliary(373.1243);
    EXPECT_DIGITS(boiling.p, 0.101325, 6);
    const auto critical = detail::auxiliary(iapws95::tc);
    EXPECT_DOUBLE_EQ(critical.p, iapws95::pc);
    EXPECT_DOUBLE_EQ(critical.rhol, iapws95::rhoc);
    EXPECT_DOUBLE_EQ(critical.rhov, iapws95::rhoc);
    // Within the margins inside which the solvers decide a phase on the
    // formulation's own line, from the triple point to 1e-6 K below tc.
    for (double t = iapws95::ttriple; t < iapws95::tc - 1e-6; t += t < 646 ? 1.0 : (iapws95::tc - t) / 4) {
        SCOPED_TRACE(testing::Message() << t << " K");
        const auto a = detail::auxiliary(t);
        const auto s = iapws95::satbytemperature(t);
        ASSERT_TRUE(s);
        EXPECT_LT(std::fabs(a.p / s->p - 1), detail::pmargin / 2);
        EXPECT_LT(std::fabs(a.rhol / s->liquid.rho - 1), detail::rhomargin / 2);
        EXPECT_LT(std::fabs(a.rhov / s->vapour.rho - 1), detail::rhomargin / 2);
    }
    for (double t = 275; t < 640; t += 25) {
        SCOPED_TRACE(testing::Message() << t << " K");
        const auto a = detail::auxiliary(t);
        const auto s = iapws95::satbytemperature(t);
        ASSERT_TRUE(s);
        EXPECT_NEAR(a.p, s->p, 2.5e-4 * s->p);
        EXPECT_NEAR(a.rhol, s->liquid.rho, 2e-3 * s->liquid.rho);
        EXPECT_NEAR(a.rhov, s->vapour.rho, 2e-3 * s->vapour.rho);
        EXPECT_NEAR(a.hv, s->vapour.h, 2e-3 * s->vapour.h);
        EXPECT_NEAR(a.sv, s->vapour.s, 2e-3 * s->vapour.s);
        // Within the screen by which (p, h) and (p, s) decide a phase.
        const double wh = s->vapour.h - s->liquid.h, ws = s->vapour.s - s->liquid.s;
        for (const double d : {a.hl - s->liquid.h, a.hv - s->vapour.h}) EXPECT_LT(std::fabs(d), detail::screen / 2 * wh);
        for (const double d : {a.sl - s->liquid.s, a.sv - s->vapour.s}) EXPECT_LT(std::fabs(d), detail::screen / 2 * ws);
        // dp/dT against Clausius-Clapeyron on the formulation.
        const double clapeyron = (s->vapour.s - s->liquid.s) / (1000 * (s->vapour.v - s->liquid.v));
        EXPECT_NEAR(a.dpdt, clapeyron, 1e-3 * clapeyron);
    }
}

// The cells by which the solvers place most states on one side of the
// auxiliary line hold the line's values at every temperature within them
// (a wrong cell or a bound on the wrong side would send a state near the
// line to one phase without the line's own test), and none is given
// outside tmin to tc.
TEST(Iapws95Auxiliary, CellsHoldTheLine) {
    for (double t = iapws95::tmin; t < iapws95::tc; t += 0.00997) {
        SCOPED_TRACE(testing::Message() << t << " K");
        const detail::auxrange *c = detail::auxcell(t);
        ASSERT_NE(c, nullptr);
        const double p = detail::auxpressure(t).p;
        EXPECT_LE(c->plo, p);
        EXPECT_GE(c->phi, p);
        EXPECT_LE(c->rhovlo, detail::auxvapour(t));
    }
    for (const double t : {iapws95::tmin - 1e-9, iapws95::tc, 700.0}) EXPECT_EQ(detail::auxcell(t), nullptr);
    EXPECT_NE(detail::auxcell(std::nextafter(iapws95::tc, 0.0)), nullptr);
}

// Below tscreen the cells' least vapour enthalpy and entropy lie below the
// formulation's saturated vapour, in the cell of the line's temperature and
// in those of the temperatures the (p, h) and (p, s) solvers take for it at
// its pressure (IF97's and the auxiliary line's): a bound above it would
// refuse the vapour's start from IF97's region 2. Up to 600 K within two
// screens of the dome's width, so that most wet states skip that start
// (closer to tc the vapour's values change more across a cell).
TEST(Iapws95Auxiliary, CellsBoundTheSaturatedVapour) {
    for (double t = iapws95::ttriple; t < detail::tscreen; t += 0.0997) {
        SCOPED_TRACE(testing::Message() << t << " K");
        const auto s = iapws95::satbytemperature(t);
        ASSERT_TRUE(s);
        const double wh = s->vapour.h - s->liquid.h, ws = s->vapour.s - s->liquid.s;
        for (const double ts : {t, steam::if97::detail::tsat(s->p), detail::auxtemperature(s->p)}) {
            const detail::auxrange *c = detail::auxcell(ts);
            ASSERT_NE(c, nullptr);
            EXPECT_LE(c->hvlo, s->vapour.h);
            EXPECT_LE(c->svlo, s->vapour.s);
            if (t > 600) continue;
            EXPECT_GT(c->hvlo, s->vapour.h - 2 * detail::screen * wh);
            EXPECT_GT(c->svlo, s->vapour.s - 2 * detail::screen * ws);
        }
    }
}

// R14-08(2011) Table 3: the melting and sublimation pressures.
TEST(Iapws95Curves, MeltingAndSublimationCheckValues) {
    using detail::ice;
    EXPECT_DIGITS(detail::melting(ice::Ih, 260), 138.268, 6);
    EXPECT_DIGITS(detail::melting(ice::III, 254), 268.685, 6);
    EXPECT_DIGITS(detail::melting(ice::V, 265), 479.640, 6);
    EXPECT_DIGITS(detail::melting(ice::VI, 320), 1356.76, 6);
    EXPECT_DIGITS(detail::melting(ice::VII, 550), 6308.71, 6);
    EXPECT_DIGITS(detail::sublimation(230), 8.94735e-6, 6);
    // The curves meet at their triple points.
    EXPECT_NEAR(detail::melting(ice::Ih, 251.165), detail::melting(ice::III, 251.165), 1e-3);
    EXPECT_NEAR(detail::melting(ice::III, 256.164), detail::melting(ice::V, 256.164), 1e-3);
    EXPECT_NEAR(detail::melting(ice::V, 273.31), detail::melting(ice::VI, 273.31), 1e-3);
    EXPECT_TRUE(std::isnan(detail::melting(ice::Ih, 280)));
}

// R12-08 Tables 4 and 5 and R15-11 Tables 4 and 5 (the critical region at
// 647.35 K with the enhancements from this model), in uPa s and mW/(m K).
TEST(Iapws95Transport, ReleaseCheckValues) {
    const struct {
        double t, rho, mu, k;  // k 0 where the release gives none
    } cases[] = {
        {298.15, 998, 889.735100, 607.712868}, {298.15, 1200, 1437.649467, 799.038144},
        {373.15, 1000, 307.883622, 0},         {433.15, 1, 14.538324, 0},
        {433.15, 1000, 217.685358, 0},         {873.15, 1, 32.619287, 0},
        {873.15, 100, 35.802262, 0},           {873.15, 600, 77.430195, 0},
        {1173.15, 1, 44.217245, 0},            {1173.15, 100, 47.640433, 0},
        {1173.15, 400, 64.154608, 0},          {647.35, 1, 0, 51.9298924},
        {647.35, 122, 25.520677, 130.922885},  {647.35, 222, 31.337589, 367.787459},
        {647.35, 272, 36.228143, 757.959776},  {647.35, 322, 42.961579, 1443.75556},
        {647.35, 372, 45.688204, 650.319402},  {647.35, 422, 49.436256, 448.883487},
        {647.35, 750, 0, 600.961346},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " K, " << c.rho << " kg/m3");
        const auto s = iapws95::trho(c.t, c.rho);
        ASSERT_TRUE(s) << s.error().message;
        if (c.mu) {
            EXPECT_NEAR(s->mu * 1e6, c.mu, 0.5e-6 * 1.000001);
        }
        if (c.k) {
            EXPECT_PRINTED(s->k * 1e3, c.k);
        }
    }
}

// The bound of the reference isotherm's slope that lets a state skip the
// reference when its Delta chi is negative: above the slope itself at every
// density it covers (a bound below it anywhere would drop the critical
// enhancements of states there), and close enough to it to be of use.
TEST(Iapws95Transport, ReferenceSlopeBound) {
    const double tref = 1.5 * iapws95::tc;
    double loosest = 1;
    for (int k = 0; k <= 200000; ++k) {
        const double rho = 1e-3 * std::pow(5 * iapws95::rhoc / 1e-3, k / 200000.0) * (1 - 1e-12);
        const double slope = detail::pressure(tref, rho).dpdrho;
        const double bound = detail::referencebound(rho);
        ASSERT_GE(bound, slope) << rho << " kg/m3";
        loosest = std::fmax(loosest, bound / slope);
    }
    EXPECT_LT(loosest, 1.1);
    EXPECT_TRUE(std::isinf(detail::referencebound(5 * iapws95::rhoc)));
}

// The range: states beyond IF97 that this model answers, states in ice
// refused naming their curve, and the rest of the edge.
TEST(Iapws95Range, AcceptsTheFluidAndRefusesIce) {
    for (const auto &[p, t] : {std::pair{500.0, 300.0}, {200.0, 260.0}, {1000.0, 320.0}, {1e-4, 255.0},
                               {0.1, 2000.0}, {1000.0, 1273.0}}) {
        SCOPED_TRACE(testing::Message() << p << " MPa, " << t << " K");
        const auto s = iapws95::pt(p, t);
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_NEAR(s->p, p, 1e-12 * p);
    }
    const struct {
        double p, t;
        const char *names;
    } refused[] = {
        {100, 260, "melting curve of ice Ih"},
        {0.1, 260, "ice Ih"},
        {300, 254, "melting curve of ice III"},
        {600, 270, "melting curve of ice V"},
        {1000, 290, "melting curve of ice VI"},
        {0.1, 250, "IAPWS-95 range"},
        {1001, 500, "IAPWS-95 range"},
        {1, 2300, "IAPWS-95 range"},
        {0, 500, "IAPWS-95 range"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(testing::Message() << c.p << " MPa, " << c.t << " K");
        const auto s = iapws95::pt(c.p, c.t);
        ASSERT_FALSE(s);
        EXPECT_NE(s.error().message.find(c.names), std::string::npos) << s.error().message;
    }
    // The melting curve at 260 K lies between the two states of the issue.
    const auto ice = iapws95::trho(260, 1000);  // about 60 MPa
    ASSERT_FALSE(ice);
    EXPECT_NE(ice.error().message.find("ice Ih"), std::string::npos);
    EXPECT_FALSE(iapws95::satbytemperature(273.15));
    EXPECT_FALSE(iapws95::satbytemperature(iapws95::tc + 1e-9));
    EXPECT_FALSE(iapws95::satbypressure(600e-6));
    EXPECT_FALSE(iapws95::tx(400, 1.5));
    EXPECT_FALSE(iapws95::ph(1, std::nan("")));
}

// Every pair gives back the state it was computed from: single-phase states
// across the range, and two-phase states by quality.
TEST(Iapws95Pairs, RoundTrips) {
    const struct {
        double p, t;
    } states[] = {{0.001, 300}, {0.1, 300},  {0.1, 373},  {1, 500},   {10, 300}, {20, 640},
                  {22, 647},    {23, 647.5}, {25, 650},   {30, 700},  {100, 400}, {100, 1000},
                  {500, 300},   {200, 260},  {1000, 1273}, {5, 1500}, {0.01, 2200},
                  // Far from the line on isobars whose saturation temperature
                  // lies above 640 K, and above tc below pc.
                  {21, 280},    {22.063, 650}, {18, 634}};
    for (const auto &c : states) {
        SCOPED_TRACE(testing::Message() << c.p << " MPa, " << c.t << " K");
        const auto s = iapws95::pt(c.p, c.t);
        ASSERT_TRUE(s) << s.error().message;
        const steam::result<steam::state> back[] = {
            iapws95::trho(c.t, s->rho), iapws95::ph(c.p, s->h),     iapws95::ps(c.p, s->s),
            iapws95::prho(c.p, s->rho), iapws95::urho(s->u, s->rho),
        };
        for (const auto &b : back) {
            ASSERT_TRUE(b) << b.error().message;
            EXPECT_NEAR(b->t, c.t, 1e-9 * c.t);
            EXPECT_NEAR(b->p, c.p, 1e-8 * c.p);
            EXPECT_EQ(b->region, 0);
        }
    }
    for (double t : {300.0, 450.0, 600.0, 630.0, 646.0}) {
        const auto sat = iapws95::satbytemperature(t);
        ASSERT_TRUE(sat);
        for (double x : {0.0, 0.3, 1.0}) {
            SCOPED_TRACE(testing::Message() << t << " K, x " << x);
            const auto s = iapws95::tx(t, x);
            ASSERT_TRUE(s);
            EXPECT_EQ(s->region, 4);
            EXPECT_EQ(s->x, x);
            const auto q = iapws95::px(sat->p, x);
            ASSERT_TRUE(q);
            EXPECT_NEAR(q->t, t, 1e-9 * t);
            if (x > 0 && x < 1) {
                EXPECT_TRUE(std::isnan(s->cp));
                for (const auto &b : {iapws95::ph(sat->p, s->h), iapws95::ps(sat->p, s->s),
                                      iapws95::trho(t, s->rho), iapws95::prho(sat->p, s->rho),
                                      iapws95::urho(s->u, s->rho)}) {
                    ASSERT_TRUE(b) << b.error().message;
                    EXPECT_EQ(b->region, 4);
                    EXPECT_NEAR(b->x, x, 1e-7);
                    EXPECT_NEAR(b->t, t, 1e-7 * t);
                }
            }
        }
    }
}

// Across the dome of an isobar near the critical point, where IAPWS-95's
// isotherms rise again between the saturated densities and a Newton step
// can settle on such a state, (p, h) and (p, s) stay two-phase.
TEST(Iapws95Pairs, TwoPhaseAcrossTheDome) {
    for (double p : {1.0, 19.0, 21.5}) {
        for (int k = 1; k < 20; ++k) {
            const double x = 0.05 * k;
            SCOPED_TRACE(testing::Message() << p << " MPa, x " << x);
            const auto s = iapws95::px(p, x);
            ASSERT_TRUE(s);
            for (const auto &b : {iapws95::ph(p, s->h), iapws95::ps(p, s->s)}) {
                ASSERT_TRUE(b) << b.error().message;
                EXPECT_EQ(b->region, 4);
                EXPECT_NEAR(b->x, x, 1e-9);
            }
        }
    }
}

// The properties against their definitions by differences of the model's
// own states.
TEST(Iapws95Properties, DerivativesAgainstDifferences) {
    for (const auto &[p, t] : {std::pair{1.0, 500.0}, {30.0, 700.0}, {0.1, 300.0}, {500.0, 400.0}}) {
        SCOPED_TRACE(testing::Message() << p << " MPa, " << t << " K");
        const auto s = *iapws95::pt(p, t);
        // Steps at which the solvers' settled densities (1e-14) stay below
        // the tolerances: in the liquid at 0.1 MPa a step of 1e-5 p moves
        // the density by only 5e-10.
        const double dt = 1e-4 * t, dp = 1e-4 * p;
        const auto t1 = *iapws95::pt(p, t + dt), t0 = *iapws95::pt(p, t - dt);
        const auto p1 = *iapws95::pt(p + dp, t), p0 = *iapws95::pt(p - dp, t);
        EXPECT_NEAR(s.cp, (t1.h - t0.h) / (2 * dt), 1e-5 * s.cp);
        EXPECT_NEAR(s.alphav, (t1.v - t0.v) / (2 * dt * s.v), 1e-5 * std::fabs(s.alphav));
        EXPECT_NEAR(s.kappat, -(p1.v - p0.v) / (2 * dp * s.v), 1e-5 * s.kappat);
        EXPECT_NEAR(s.deltat, (p1.h - p0.h) / (2 * dp), 1e-5 * std::fabs(s.deltat));
        EXPECT_NEAR(s.g, s.h - t * s.s, 1e-9 * std::fabs(s.h));
        EXPECT_NEAR(s.f, s.u - t * s.s, 1e-9 * std::fabs(s.h));
        EXPECT_NEAR(s.z, 1000 * p * s.v / (detail::R * t), 1e-12);
        EXPECT_TRUE(std::isfinite(s.epsilon));
    }
}

}  // namespace
