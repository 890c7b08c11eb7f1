// Internal equations of the IF97 model: the basic equations of each region,
// the saturation line, the boundary between regions 2 and 3 and the backward
// equations. Not installed; callers use <steam/if97.h>.
//
// Units as in the public header: MPa, K, kg/m3, kJ/kg, kJ/(kg K).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <steam/if97.h>

#include "steam/if97/tables125.h"
#include "steam/states.h"

namespace steam::if97::detail {

// Reference constants (R7-97(2012), section 3).
inline constexpr double R = 0.461526;    // specific gas constant, kJ/(kg K)
using if97::tc, if97::pc;
inline constexpr double rhoc = 322.0;    // critical density, kg/m3

// Bounds of the formulation and of its regions.
using if97::tmin, if97::t25, if97::tmax, if97::pmin, if97::pmax, if97::pmax5;
inline constexpr double t13 = 623.15;    // regions 1 and 3 meet here, K
inline constexpr double pmeta = 10.0;    // highest pressure of the metastable-vapour equation, MPa
// Wider than every gap or overlap between two regions' equations where the
// regions meet, in temperature (at most about 0.06 K).
inline constexpr double gapwidth = 0.2;  // K

// The distinct exponents of a table's I, in order, and which of them row j
// has (for the sums of series-inl.h).
template <const auto &I>
constexpr std::size_t distinctcount() {
    std::size_t k = 1;
    for (std::size_t j = 1; j < std::size(I); ++j) k += I[j] != I[j - 1];
    return k;
}
template <const auto &I>
constexpr auto distinct() {
    std::array<int, distinctcount<I>()> d{};
    std::size_t k = 0;
    d[0] = I[0];
    for (std::size_t j = 1; j < std::size(I); ++j)
        if (I[j] != I[j - 1]) d[++k] = I[j];
    return d;
}
template <const auto &I>
constexpr std::size_t distinctindex(std::size_t j) {
    std::size_t k = 0;
    for (std::size_t r = 1; r <= j; ++r) k += I[r] != I[r - 1];
    return k;
}

// The sums of the basic equations: powtable, series and the others, over a
// value type V, double here (steam/if97/series-inl.h, whose templates a
// batch instantiates on SIMD vectors too).
// A dimensionless free energy and its derivatives: for a Gibbs energy
// g/(RT) of (pi, tau), or a Helmholtz energy f/(RT) of (delta, tau), where
// a stands for pi or delta and b for tau.
struct energy {
    double f, fa, faa, fb, fbb, fab;
};
using std::sqrt;
// The library's own logarithm and exponential (lnof, expof) over a value
// type V, double here.
#include "steam/elementary-inl.h"
#include "steam/if97/series-inl.h"
#include "steam/if97/gibbs-inl.h"

// ln pi of regions 2 and 5 for one state: lnof, the batches' logarithm,
// where it holds (positive normal x), and the C library's log elsewhere
// (zero, negative, subnormal, infinite or NaN x: -inf, NaN and the rest).
inline double lnpi(double x) {
    return x >= std::numeric_limits<double>::min() && x <= std::numeric_limits<double>::max() ? lnof(x)
                                                                                              : std::log(x);
}

// sum n a^I b^J of a backward equation's table, for exponents within
// ILO..IHI and JLO..JHI, in table order.
template <int ILO, int IHI, int JLO, int JHI, std::size_t N>
double backwardsum(const int (&I)[N], const int (&J)[N], const double (&n)[N], double a, double b) {
    const auto A = powtable<ILO, IHI>(a);
    const auto B = powtable<JLO, JHI>(b);
    double s = 0;
    for (std::size_t k = 0; k < N; ++k) s += n[k] * A[I[k]] * B[J[k]];
    return s;
}

// Region 1, g/(RT) of pi = p/16.53 MPa, tau = 1386 K/T.
energy gibbs1(double p, double t);
// The same with its third derivatives in (pi, tau) (a for pi, b for tau),
// for steps of third order.
struct energy3 {
    energy g;
    double faaa, faab, fabb, fbbb;
};
energy3 gibbs1third(double p, double t);
// Region 2, g/(RT) of pi = p/1 MPa, tau = 540 K/T, ideal-gas part included.
energy gibbs2(double p, double t);
// The same of the powers of their variables, built by the first: the sums
// alone, the floor the benchmarks measure the functions above against.
// Region 2 and 5 take ln pi with them.
using powers1 = gaspowers1<double>;
struct powers2 {
    gaspowers2<double> P;
    double lnpi;
};
struct powers5 {
    gaspowers5<double> P;
    double lnpi;
};
powers1 powers1of(double p, double t);
powers2 powers2of(double p, double t);
powers5 powers5of(double p, double t);
energy gibbs1(const powers1 &P);
// The fields of n states (p[i], t[i]) of region 1, 2 or 5, within the
// formulation's range, each into its array of out (those not null), the
// bits of fieldsofgibbs of gibbs1, gibbs2 and gibbs5 on the widest SIMD
// vectors of the CPU.
void fieldsmany(int region, const double *p, const double *t, std::size_t n, const gibbsfields<double *> &out);
energy gibbs2(const powers2 &P);
energy gibbs5(const powers5 &P);
// The metastable-vapour equation of region 2, same variables.
energy gibbs2meta(double p, double t);
// Region 3, f/(RT) of delta = rho/322 kg/m3, tau = 647.096 K/T.
energy helmholtz3(double rho, double t);
// Region 5, g/(RT) of pi = p/1 MPa, tau = 1000 K/T, ideal-gas part included.
energy gibbs5(double p, double t);

// What the inverse routines step on at (p, t) in region 1, 2 or 5, from the
// sums alone, named and in the units of the state's fields (the same bits):
// v, h, s, u, cp and the derivatives alphav, kappat and deltat; and the
// energy they came from, whose full state stateof makes once, at the end
// (the bits of region1, region2 or region5 at the same point).
struct sums {
    int region;
    double p, t, v, h, s, u, cp, alphav, kappat, deltat;
    energy g;
};
sums sumsof(int region, double p, double t);
state stateof(const sums &s);
// Regions 1 and 2 along an isotherm: the sums in tau made once (in region 2
// with its ideal-gas part), so that each pressure takes only those in pi;
// sumsof(c, p) has the bits of sumsof(c.region, p, c.t). Region 5 keeps to
// sumsof's whole sums.
struct isotherm12 {
    int region;
    double t, b, byb;  // b: the table's variable in tau, byb = 1/b
    // Only the region's own sums, made where it is 1 or 2.
    std::optional<partialsums<distinctcount<R1I>()>> s1;
    std::optional<partialsums<distinctcount<R2I>()>> s2;
    energy ideal;
};
isotherm12 isotherm12of(int region, double t);
sums sumsof(const isotherm12 &c, double p);
// The same in two parts, in regions 1 and 2: the energy at p, and the sums
// from it (where guideof(c, p, g, what) below may do for them).
energy energyof(const isotherm12 &c, double p);
sums sumsof(const isotherm12 &c, double p, const energy &g);
// Region 3 along an isotherm alike: helmholtz3(c, rho) has the bits of
// helmholtz3(rho, c.t), and region3side(c, ...) those of region3side at
// c.t.
struct isotherm3 {
    double t, tau;
    partialsums<12> S;  // one for each distinct exponent of delta, 0 to 11
};
isotherm3 isotherm3of(double t);
energy helmholtz3(const isotherm3 &c, double rho);

// A state at (p, t) in region with every property NaN and no transport
// properties.
state blank(double p, double t, int region);
// s with the fields that are derivatives of its equation of state (cp, cv,
// w, alphav, kappat, kappas, mujt, deltat) NaN: where the equation is singular, at the critical point and
// where region 3's isotherm is flat or loops (its (dp/drho)_T not positive),
// and where the two saturated phases have merged into one density.
void underived(state &s);
// The state at (p, t) of region with the fields d (fieldsofgibbs), and
// the state from a Gibbs energy in (pi, tau) with pi = p/pstar, tau =
// tstar/t; region is stored as given. Inline, so that the state is written
// once, where its caller keeps it.
inline state withfields(const gibbsfields<double> &d, double p, double t, int region) {
    state s = steam::detail::blankstate(p, t, region);
    s.v = d.v;
    s.rho = d.rho;
    s.u = d.u;
    s.h = d.h;
    s.s = d.s;
    s.cp = d.cp;
    s.cv = d.cv;
    s.w = d.w;
    s.g = d.g;
    s.f = d.f;
    s.z = d.z;
    s.alphav = d.alphav;
    s.kappat = d.kappat;
    s.kappas = d.kappas;
    s.mujt = d.mujt;
    s.deltat = d.deltat;
    s.dpdt = d.dpdt;
    return s;
}
inline state fromgibbs(const energy &g, double p, double t, double pstar, double tstar, int region) {
    return withfields(fieldsofgibbs(g, p, t, pstar, tstar), p, t, region);
}
// The state at (rho, t) from region 3's Helmholtz energy.
state fromhelmholtz(const energy &f, double rho, double t);
// Region 3 pressure, MPa, at (rho, t).
double p3(double rho, double t);

// The states of each region at (p, t), no range checks.
state region1(double p, double t);
state region2(double p, double t);
state region2meta(double p, double t);
state region5(double p, double t);
// Region 1's and region 2's density, kg/m3, at (p, t) from the one sum in
// pi each needs: region1's and region2's rho to rounding, without the
// state's other sums.
double density1(double p, double t);
double density2(double p, double t);
// Region 3 at (p, t): the density solved from p, on the liquid side of the
// saturation line where p >= psat(t), else on the vapour side; region3side
// takes the side as given (liquid = true for the liquid side), which matters
// below the critical temperature only, and starts the density's Newton
// steps from start, kg/m3, where that lies on the side's branch (a nearby
// state's density; anything else, such as 0, for none).
state region3(double p, double t);
state region3side(double p, double t, bool liquid, double start);
state region3side(const isotherm3 &c, double p, bool liquid, double start);
// The same with the backward equation's density, kg/m3, given as guess
// (used where start is not positive): the same bits.
state region3side(const isotherm3 &c, double p, bool liquid, double start, double guess);

// Saturation pressure, MPa, at t, K (equation 30), and saturation
// temperature, K, at p, MPa (equation 31).
double psat(double t);
double tsat(double p);
// The slope of the saturation-pressure equation, MPa/K, at t, K.
double dpsatdt(double t);
// The saturated liquid and vapour of region 3 at t, K, from t13 to tc,
// where the region 3 pressure equals p = psat(t), MPa; their pressure is p.
void saturated3(double t, double p, state &liquid, state &vapour);

// Where density rho, kg/m3, at t, K, below tc lies beside region 3's
// saturated densities there: 1 well above the liquid's, -1 well below the
// vapour's, 0 where only the saturated states can tell (near them, inside
// the dome, within 2 K of tc).
int side3(double rho, double t);

// Boundary between regions 2 and 3: pressure, MPa, at t, K, and temperature,
// K, at p, MPa (equations 5 and 6).
double b23p(double t);
double b23t(double p);

// Backward equations of regions 1 and 2 (R7-97(2012), sections 5.2, 6.3):
// temperature, K, of (p, h) and of (p, s).
double t1ph(double p, double h);
double t1ps(double p, double s);
double t2ph(double p, double h);
double t2ps(double p, double s);
// Boundary between subregions 2b and 2c of the backward equations:
// pressure, MPa, at h, kJ/kg, and enthalpy, kJ/kg, at p, MPa (equations 20, 21).
double b2bcp(double h);
double b2bch(double p);

// Region 2's gas to third order in pressure at t, K: its compression
// factor z = 1 + pi (b1 + pi (b2 + pi b3)), pi = p/1 MPa, from the terms of
// the residual part with I up to 3, summed in tau once for t; z(p), p in
// MPa, is kept within 0.9 to 1, where it is a start: v = z R T / p,
// h = u + z R T. gasz is the same at (p, t) at once.
struct gasseries {
    double b1, b2, b3;
    double z(double p) const {
        const double pi = p / pstar2;
        return std::fmin(std::fmax(1 + pi * (b1 + pi * (b2 + pi * b3)), 0.9), 1.0);
    }
    // The gas's pressure, MPa, at t, K, with volume v, m3/kg: steps
    // fixed-point steps of p = z R t / v from the ideal gas's.
    double pressure(double t, double v, int steps) const {
        const double ideal = R * t / (1000 * v);
        double p = ideal;
        for (int k = 0; k < steps; ++k) p = z(p) * ideal;
        return p;
    }
};
gasseries gasseriesof(double t);
double gasz(double p, double t);
// A start for the gas's temperature, K, of internal energy u, kJ/kg: one
// Newton step on the ideal-gas part's energy from 700 K.
double gastemperature(double u);

// Shared by the public routines (if97.cpp, pairs.cpp).
// x in shortest form, or with the given number of decimals; always with a
// decimal point, whatever the locale.
std::string num(double x, int decimals = -1);
// The ranges that failures name.
std::string ptrange();
std::string satrange();
// Lowest pressure of the saturation line, and its pressure at t13, MPa.
double psatmin();
double psat13();
// The failure of a branch outside 1..n.
failure nobranch(int branch, int n);
// Whether (p, t) is in the formulation's range.
inline bool inpt(double p, double t) {
    return p >= pmin && ((t >= tmin && t <= t25 && p <= pmax) || (t > t25 && t <= tmax && p <= pmax5));
}
// The state of a known region at (p, t); region 3 on the given side of the
// saturation line, its density solved from start, kg/m3 (0 for none).
state inregion(int region, double p, double t, bool liquid, double start = 0);
// Bounds of psat over cells of temperature from tmin to t13, made at the
// first call: psat rises with t, so that over a cell it lies between its
// ends' values, here widened by a margin far above the rounding of psat and
// of the cell's index. Most states lie outside their cell's bounds and need
// no psat of their own to be placed on their side of the line.
struct psatbounds {
    static constexpr int cells = 128;
    static constexpr double margin = 1e-9;
    std::array<double, cells + 1> lo, hi;
};
const psatbounds &psatgrid();
// The cell of t, K, from tmin to t13.
inline int psatcell(double t) {
    return std::min(static_cast<int>((t - tmin) * (psatbounds::cells / (t13 - tmin))), psatbounds::cells - 1);
}
// Region of a state in range (inline: the batches classify each state).
inline int regionof(double p, double t) {
    if (t > t25) return 5;
    if (t <= t13) {
        const psatbounds &b = psatgrid();
        const int k = psatcell(t);
        if (p >= b.hi[k + 1]) return 1;
        if (p < b.lo[k]) return 2;
        return p >= psat(t) ? 1 : 2;
    }
    return p > b23p(t) ? 3 : 2;
}
// Whether p, MPa, lies below psat(t) (1 - f), and above psat(t) (1 + f),
// for t from tmin to t13, K: from the cells' bounds where they tell, else
// from psat itself (the same answer either way).
inline bool belowline(double p, double t, double f) {
    return p < psatgrid().lo[psatcell(t)] * (1 - f) || p < psat(t) * (1 - f);
}
inline bool aboveline(double p, double t, double f) {
    return p > psatgrid().hi[psatcell(t) + 1] * (1 + f) || p > psat(t) * (1 + f);
}
// The saturated states at (p, t) on the line, x = 0 and x = 1, from region
// 3 or from regions 1 and 2.
saturation saturated(double p, double t, bool region3);
// The same of the phases' states at (p, t).
saturation saturated(double p, double t, const state &liquid, const state &vapour);
// A state inside the dome at quality x between the saturated states.
state mixture(const saturation &sat, double x);
// The dielectric constant of a single-phase state or of a phase on the
// saturation line; complete fills it and the transport properties.
void filldielectric(state &s);
void filldielectric(saturation &s);
void complete(state &s);
// The parts of s asked for (transportpart, dielectricpart), filled in.
void fillparts(state &s, unsigned parts);
void fillparts(saturation &s, unsigned parts);
// A property that the inverse routines solve for, its value in a state,
// its derivative in temperature along the isobar (per K), its name and
// its unit (with a space before it).
enum class by { enthalpy, entropy, energy, volume };
// Starts for region 1 from a grid of its volumes and internal energies made
// once: the temperature, K, at p, MPa, with volume, m3/kg, or internal
// energy, kJ/kg, value (what), above 280 K (the energy's up to 500 K, where
// they lie within about 2 mK of the state's); and the pressure, MPa, at t,
// K, with volume v, within about 0.01 MPa up to 500 K with curved (else
// about 0.05 MPa near 300 K). NaN outside the grid.
double gridstart1(double p, double value, by what);
double pressurestart1(double t, double v, bool curved);
// The value, and the derivative along the isobar, in a state or in sums,
// which name their fields alike.
template <class S>
double valueof(const S &s, by what) {
    switch (what) {
        case by::enthalpy: return s.h;
        case by::entropy: return s.s;
        case by::energy: return s.u;
        default: return s.v;
    }
}
template <class S>
double slopeof(const S &s, by what) {
    switch (what) {
        case by::enthalpy: return s.cp;
        case by::entropy: return s.cp / s.t;
        case by::energy: return s.cp - 1000 * s.p * s.v * s.alphav;
        default: return s.v * s.alphav;
    }
}
// The derivative along the isotherm, per MPa.
template <class S>
double dbydp(const S &s, by what) {
    switch (what) {
        case by::enthalpy: return s.deltat;
        case by::entropy: return -1000 * s.v * s.alphav;
        case by::energy: return s.deltat - 1000 * s.v * (1 - s.p * s.kappat);
        default: return -s.v * s.kappat;
    }
}
// A property along the isotherm c at p, MPa, its derivative in p, per MPa,
// and the volume, m3/kg, from those of its sums in pi that they need alone:
// sumsof's to rounding, a guide for Newton steps, whose state sumsof then
// makes.
struct guide {
    double value, slope, v;
};
guide guideof(const isotherm12 &c, double p, by what);
// The same from the energy at p, energyof's.
guide guideof(const isotherm12 &c, double p, const energy &g, by what);
// Regions 1 and 2 along an isobar: each term's factor in pi made once, n
// a^I and its derivative in a, so that each temperature takes only the
// sums in tau that a property needs; guideof(c, t, what) is then the
// property at t, K, and its slope along the isobar, per K (region 5 from
// sumsof). Other regions make nothing.
struct isobar12 {
    int region;
    double p, pi;
    std::array<double, std::size(R2n)> c, d;
};
isobar12 isobar12of(int region, double p);
guide guideof(const isobar12 &c, double t, by what);
std::string nameof(by what);
std::string unitof(by what);
// Region 2's least h, s, u and v (in the order of by) over the 65 points
// at(x), x = 0, 1/64, ..., 1, of a curve of states, less a hundredth (far
// more than they move between two points).
struct curvepoint {
    double p, t;  // MPa, K
};
std::array<double, 4> least2along(curvepoint (*at)(double x));

// One step of a root search along a coordinate y: the state at y, the
// residual (its property less the value sought) and the residual's
// derivative in y.
struct probe {
    state s;
    double r, d;
};
// The state at which f(y).r is 0, for y within lo < y < hi, across which r
// changes sign, from negative to positive if rising: Newton steps from start, halving the bracket whenever a step
// would leave it, until a step moves y in its last few bits or the steps
// stop shrinking below 1e-12 of y (the rounding of region 3's pressure).
template <class F>
state findroot(F f, double lo, double hi, double start, bool rising) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    double y = start > lo && start < hi ? start : (lo + hi) / 2, last = hi - lo;
    probe q = f(y);
    for (int k = 0; k < 200; ++k) {
        if (q.r == 0) break;
        ((q.r < 0) == rising ? lo : hi) = y;
        double next = y - q.r / q.d;
        // Converged, also where the step is below y's last bit (a step that
        // rounds to y must not count as one out of the bracket).
        if (std::fabs(next - y) <= 4 * eps * std::fabs(y)) break;
        if (!(next > lo && next < hi)) next = (lo + hi) / 2;
        const double step = std::fabs(next - y);
        y = next;
        q = f(y);
        if ((step < 1e-12 * std::fabs(y) && step > last / 2) || hi - lo <= 4 * eps * std::fabs(hi)) break;
        last = step;
    }
    return q.s;
}

// Backward equations in (h, s), kJ/kg and kJ/(kg K): pressure, MPa, of
// region 1, of region 2 (its subregions 2a, 2b, 2c as SR2-01(2014) divides
// them; h2ab is the 2a-2b boundary's enthalpy, kJ/kg, at s) and of region 3
// (SR4-04(2014), 3a up to the critical entropy, 3b above); the saturation
// temperature, K, of a two-phase (h, s) from s''(623.15 K) up.
double p1hs(double h, double s);
double p2hs(double h, double s);
double h2ab(double s);
double p3hs(double h, double s);
double t4hs(double h, double s);

// Backward equations of region 3 (IAPWS SR3-03(2014)): temperature, K,
// and specific volume, m3/kg, of (p, h) and of (p, s), subregion 3a or 3b
// as the release divides them; h3ab is the boundary between 3a and 3b,
// kJ/kg, at p, MPa (equation 1).
struct tv {
    double t, v;
};
tv tv3ph(double p, double h);
tv tv3ps(double p, double s);
double h3ab(double p);

// Backward equations of region 3 in (p, T) (IAPWS SR5-05(2016)): the
// subregion, 'a' to 'z', that the release assigns a region 3 state at p,
// MPa, and t, K, to (0 outside region 3's pressures), and the specific
// volume, m3/kg, of that subregion's equation (of the one given; NaN for
// none). Their boundaries, K, at p, MPa, are t3ab ... t3wx, named as the
// release names them.
char subregion3(double p, double t);
double v3pt(double p, double t);
double v3pt(double p, double t, char subregion);
// The saturated liquid's (vapour false) or vapour's specific volume, m3/kg,
// at p = psat(t), MPa, and t, K, above 623.15 K, from the subregions along
// the line's side.
double v3sat(double p, double t, bool vapour);
double t3ab(double p);
double t3cd(double p);
double t3ef(double p);
double t3gh(double p);
double t3ij(double p);
double t3jk(double p);
double t3mn(double p);
double t3op(double p);
double t3qu(double p);
double t3rx(double p);
double t3uv(double p);
double t3wx(double p);

// The region 3 state at pressure p, MPa, whose enthalpy, kJ/kg, entropy,
// kJ/(kg K), internal energy, kJ/kg, or specific volume, m3/kg, is value:
// Newton steps on density and temperature together from start, each one
// evaluation of the basic equation. Empty when the steps do not settle or
// leave region 3's ground (density or temperature not positive).
std::optional<state> region3by(double p, double value, by what, tv start);

}  // namespace steam::if97::detail
