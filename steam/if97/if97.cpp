// The public IF97 routines: the region of a state, the saturation line from
// either side, and the (p, h) and (p, s) solvers.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <version>

#include <steam/dielectric.h>

#include "if97internal.h"
#include "steam/states.h"
#include "transport.h"

namespace steam::if97 {

using namespace detail;

namespace detail {

// The rows of region 2's residual table with I up to 3, the first of the
// table: the gas's compression factor to third order in pi.
constexpr std::size_t gasrows = [] {
    std::size_t k = 0;
    while (R2I[k] <= 3) ++k;
    return k;
}();
static_assert(R2I[0] == 1 && R2I[gasrows - 1] == 3);
template <const auto &T>
constexpr auto gashead() {
    std::array<std::remove_cvref_t<decltype(T[0])>, gasrows> a{};
    for (std::size_t k = 0; k < gasrows; ++k) a[k] = T[k];
    return a;
}
constexpr auto gasI = gashead<R2I>();
constexpr auto gasJ = gashead<R2J>();
constexpr auto gasn = gashead<R2n>();

[[gnu::flatten]] gasseries gasseriesof(double t) {
    const taupart<double> b = region2tau(t);
    const auto S = bsums<gasI, gasJ, gasn>(powersetof<gasJ>(b.b, b.byb));
    return {S.g[0], 2 * S.g[1], 3 * S.g[2]};
}
double gasz(double p, double t) { return gasseriesof(t).z(p); }

double gastemperature(double u) {
    constexpr double t0 = 700;  // K
    // The ideal-gas part's energy and its slope in T at t0, made once.
    static const std::array<double, 2> ideal = [] {
        const double tau = tstar2 / t0;
        const energy o = idealsums<R2I0, R2J0, R2n0>(region2idealpowers(t0), tau);
        return std::array<double, 2>{R * t0 * (tau * o.fb - 1), -R * tau * tau * o.fbb - R};
    }();
    return t0 + (u - ideal[0]) / ideal[1];
}

// Up to this temperature, K, the parabolas in p of the grid below lie close
// to region 1's states: the temperature of an energy within about 2 mK (a
// tenth of that up to 420 K; above it beyond 5 mK, to a kelvin at t13), the
// pressure of a volume within about 0.01 MPa.
constexpr double gridcurved = 500;

// Region 1's specific volumes and internal energies on a grid of
// temperatures, tmin to t13, and pressures up to pmax, made once at the
// first call and only read after it, for the starts of Newton steps on
// them; and the rows of the starts' temperatures, from 280 K (past every
// isobar's density maximum) up to t13 for the volume, to gridcurved for
// the energy, with the least value of the first and the largest of the
// last over the grid's pressures.
struct liquidgrid {
    static constexpr int nt = 192, np = 10;
    static constexpr int lowest = int((280 - tmin) / (t13 - tmin) * nt) + 1;
    static constexpr int top[2] = {nt, int((gridcurved - tmin) / (t13 - tmin) * nt)};  // volume, energy
    double v[nt + 1][np + 1], u[nt + 1][np + 1];
    double least[2], most[2];
};
constexpr double gridt(int k) { return tmin + (t13 - tmin) * k / liquidgrid::nt; }
// The grid's pressures, MPa; the first 1 kPa, where v is that of 0 MPa to
// its last digits.
constexpr double gridp(int j) { return j == 0 ? 1e-3 : pmax * j / liquidgrid::np; }
const liquidgrid &grid1() {
    static const liquidgrid grid = [] {
        liquidgrid g{};
        for (int k = 0; k <= liquidgrid::nt; ++k)
            for (int j = 0; j <= liquidgrid::np; ++j) {
                const sums q = sumsof(1, gridp(j), gridt(k));
                g.v[k][j] = q.v;
                g.u[k][j] = q.u;
            }
        for (int m = 0; m < 2; ++m) {
            const auto &x = m == 0 ? g.v : g.u;
            g.least[m] = *std::min_element(std::begin(x[liquidgrid::lowest]), std::end(x[liquidgrid::lowest]));
            g.most[m] = *std::max_element(std::begin(x[liquidgrid::top[m]]), std::end(x[liquidgrid::top[m]]));
        }
        return g;
    }();
    return grid;
}
// The parabola through (a, x0), (b, x1), (c, x2) at v (Lagrange's form).
inline double parabola(double x0, double x1, double x2, double a, double b, double c, double v) {
    return x0 * (v - b) * (v - c) / ((a - b) * (a - c)) + x1 * (v - a) * (v - c) / ((b - a) * (b - c)) +
           x2 * (v - a) * (v - b) / ((c - a) * (c - b));
}
// Lagrange's weights of the grid's pressures j, j + 1, j + 2 at p, MPa,
// those about p.
struct gridweights {
    int j;
    double w0, w1, w2;
};
inline gridweights gridweightsof(double p) {
    // The weights' denominators' inverses for each j, made at compile time.
    static constexpr auto inverses = [] {
        std::array<std::array<double, 3>, liquidgrid::np - 1> d{};
        for (int j = 0; j + 2 <= liquidgrid::np; ++j) {
            const double p0 = gridp(j), p1 = gridp(j + 1), p2 = gridp(j + 2);
            d[j] = {1 / ((p0 - p1) * (p0 - p2)), 1 / ((p1 - p0) * (p1 - p2)), 1 / ((p2 - p0) * (p2 - p1))};
        }
        return d;
    }();
    const int j = std::min(int(std::fmax(p / pmax * liquidgrid::np, 0.0)), liquidgrid::np - 2);
    const double p0 = gridp(j), p1 = gridp(j + 1), p2 = gridp(j + 2);
    const auto &d = inverses[j];
    return {j, (p - p1) * (p - p2) * d[0], (p - p0) * (p - p2) * d[1], (p - p0) * (p - p1) * d[2]};
}
// The temperature, K, of region 1 at p, MPa, with volume or internal
// energy value, m3/kg or kJ/kg, from the grid, between its rows for the
// property: the property at p through three of the grid's pressures, and
// T through three of its temperatures about value, each a parabola.
double gridstart1(double p, double value, by what) {
    const liquidgrid &g = grid1();
    const int m = what == by::volume ? 0 : 1;
    if (!(value > g.least[m] && value < g.most[m])) return std::numeric_limits<double>::quiet_NaN();
    const auto &x = m == 0 ? g.v : g.u;
    const gridweights w = gridweightsof(p);
    const auto at = [&](int k) { return w.w0 * x[k][w.j] + w.w1 * x[k][w.j + 1] + w.w2 * x[k][w.j + 2]; };
    const int lowest = liquidgrid::lowest, top = liquidgrid::top[m];
    const double alo = at(lowest), ahi = at(top);
    if (!(value > alo && value < ahi)) return std::numeric_limits<double>::quiet_NaN();
    // The cell that holds value by halving; for the energy, near linear in
    // T, first from where the straight line between the ends puts it, then
    // Newton steps over the cells' slopes, at most a few. (The volume,
    // flat near the density maximum, is found faster by halving alone.)
    int lo = lowest, hi = top;
    int cell = lowest + int((value - alo) / (ahi - alo) * (top - lowest));
    for (int n = 0; n < (what == by::energy ? 4 : 0); ++n) {
        cell = std::min(std::max(cell, lo), hi - 1);
        const double a = at(cell), b = at(cell + 1);
        if (a > value) hi = cell;
        else if (b <= value) lo = cell + 1;
        else {
            lo = cell, hi = cell + 1;
            break;
        }
        if (hi - lo <= 1) break;
        cell += int(std::floor((value - a) / (b - a)));
    }
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (at(mid) <= value ? lo : hi) = mid;
    }
    const int k = std::min(std::max(lo - 1, lowest), liquidgrid::nt - 2);
    const double a = at(k), b = at(k + 1), c = at(k + 2), v = value;
    return parabola(gridt(k), gridt(k + 1), gridt(k + 2), a, b, c, v);
}

// The pressure, MPa, of region 1 at t, K, with volume v, m3/kg, from the
// grid, linear in t and in v, or with curved up to gridcurved a parabola in
// v; NaN outside its pressures.
double pressurestart1(double t, double v, bool curved) {
    const liquidgrid &g = grid1();
    const double y = (t - tmin) / (t13 - tmin) * liquidgrid::nt;
    if (!(y >= 0 && y <= liquidgrid::nt)) return std::numeric_limits<double>::quiet_NaN();
    const int k = std::min(int(y), liquidgrid::nt - 1);
    const double w = y - k;
    const auto at = [&](int j) { return g.v[k][j] + w * (g.v[k + 1][j] - g.v[k][j]); };
    // v falls with pressure: the pressures j, j + 1 about v and the next,
    // p through them a parabola in v.
    for (int j = 0; j < liquidgrid::np; ++j) {
        if (!(v <= at(j) && v >= at(j + 1))) continue;
        if (!curved || t > gridcurved) return gridp(j) + (gridp(j + 1) - gridp(j)) * (at(j) - v) / (at(j) - at(j + 1));
        const int i = std::min(j, liquidgrid::np - 2);
        const double a = at(i), b = at(i + 1), c = at(i + 2);
        return parabola(gridp(i), gridp(i + 1), gridp(i + 2), a, b, c, v);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// x in shortest form, or with the given number of decimals; always with a
// decimal point, whatever the locale.
std::string num(double x, int decimals) {
    if (decimals < 0) return shortest(x);
    char buf[64];
#if __cpp_lib_to_chars >= 201611L
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
#else
    // Without floating-point to_chars (WebAssembly), whose C library keeps
    // the "C" locale's decimal point.
    return std::string(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.*f", decimals, x)));
#endif
}

std::string ptrange() {
    return "outside the IF97 range: " + num(tmin) + " to " + num(t25) + " K at " + num(pmin) + " to " +
           num(pmax) + " MPa, " + num(t25) + " to " + num(tmax) + " K at " + num(pmin) + " to " + num(pmax5) +
           " MPa";
}

// Lowest pressure of the saturation line, and its pressure at t13, MPa,
// each made once.
double psatmin() {
    static const double p = psat(tmin);
    return p;
}
double psat13() {
    static const double p = psat(t13);
    return p;
}

std::string satrange() {
    return "outside the IF97 saturation line: " + num(psatmin() * 1e6, 3) + " Pa to " + num(pc) + " MPa, " +
           num(tmin) + " to " + num(tc) + " K";
}

failure nobranch(int branch, int n) {
    return failure{"branch " + std::to_string(branch) + " of " + std::to_string(n) + (n == 1 ? " state" : " states") +
                   " with these inputs"};
}

// The state of a known region at (p, t); region 3 on the given side of the
// saturation line, its density solved from start, kg/m3 (0 for none).
state inregion(int region, double p, double t, bool liquid, double start) {
    switch (region) {
        case 1: return region1(p, t);
        case 2: return region2(p, t);
        case 3: return region3side(p, t, liquid, start);
        default: return region5(p, t);
    }
}

const psatbounds &psatgrid() {
    static const psatbounds bounds = [] {
        psatbounds b;
        for (int k = 0; k <= psatbounds::cells; ++k) {
            const double ps = psat(tmin + (t13 - tmin) * k / psatbounds::cells);
            b.lo[k] = ps * (1 - psatbounds::margin);
            b.hi[k] = ps * (1 + psatbounds::margin);
        }
        return b;
    }();
    return bounds;
}

// The saturated states at (p, t) on the line, x = 0 and x = 1, from region
// 3 or from regions 1 and 2. The caller decides which, by the input it was
// given, so that t13 and psat(t13) fall on the same side.
saturation saturated(double p, double t, bool region3) {
    if (!region3) return saturated(p, t, region1(p, t), region2(p, t));
    state liquid, vapour;
    saturated3(t, p, liquid, vapour);
    return saturated(p, t, liquid, vapour);
}
saturation saturated(double p, double t, const state &liquid, const state &vapour) {
    saturation s;
    s.p = p;
    s.t = t;
    s.liquid = liquid;
    s.vapour = vapour;
    s.liquid.region = s.vapour.region = 4;
    s.liquid.x = 0;
    s.vapour.x = 1;
    s.sigma = std::numeric_limits<double>::quiet_NaN();
    return s;
}

// A state inside the dome at quality x between the saturated states.
state mixture(const saturation &sat, double x) { return steam::detail::mixture(sat, x, dpsatdt(sat.t)); }

std::string nameof(by what) {
    constexpr const char *names[] = {"enthalpy", "entropy", "internal energy", "specific volume"};
    return names[int(what)];
}
std::string unitof(by what) {
    constexpr const char *units[] = {" kJ/kg", " kJ/(kg K)", " kJ/kg", " m3/kg"};
    return units[int(what)];
}

}  // namespace detail

namespace {

// The temperature, between ta and tb in region, where the property equals
// value: Newton steps from start, halving the bracket when a step would
// leave it, until a step changes the temperature in its last few bits or
// the steps stop shrinking below 1e-12 of it (region 3's rounding). The
// result is the state at the last temperature, whose property may miss
// value when value lies outside the piece; a probe gives up as soon as a
// step would leave the piece. In region 3 the first density is solved from
// rhostart, kg/m3 (0 for none), each later one from the last.
state solvet(int region, bool liquid, double p, double value, by what, double ta, double tb, double start,
             bool probe = false, double rhostart = 0) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    double t = std::fmin(std::fmax(start, ta), tb), last = tb - ta;
    bool lodone = false, hidone = false;  // whether the bracket's ends are evaluated states
    state s = inregion(region, p, t, liquid, rhostart), best = s;
    for (int k = 0; k < 200; ++k) {
        const double f = valueof(s, what) - value;
        if (f == 0) break;
        (f < 0 ? ta : tb) = t;
        (f < 0 ? lodone : hidone) = true;
        double next = t - f / slopeof(s, what);
        // A step within the last bits ends them, wherever it would go.
        if (std::fabs(next - t) <= 4 * eps * t) break;
        // A step beyond the bracket goes to its end first (a value at the
        // boundary of a piece is its end's), then halves it.
        if (!(next > ta && next < tb)) {
            if (probe) break;
            const bool low = !(next > ta);
            next = !(low ? lodone : hidone) ? (low ? ta : tb) : (ta + tb) / 2;
        }
        const double step = std::fabs(next - t);
        if (step <= 4 * eps * t) break;
        t = next;
        if (std::fabs(f) < std::fabs(valueof(best, what) - value)) best = s;
        s = inregion(region, p, t, liquid, s.rho);
        // Steps that stop shrinking are the rounding of the property: the
        // state nearest value of those it put in their way.
        if (step < 1e-12 * t && step > last / 2) {
            if (std::fabs(valueof(best, what) - value) < std::fabs(valueof(s, what) - value)) s = best;
            break;
        }
        if (tb - ta <= 4 * eps * tb) break;
        last = step;
    }
    return s;
}

// Whether s has the property value to within its last few bits.
bool reaches(const state &s, double value, by what) {
    return std::fabs(valueof(s, what) - value) <= 1e-12 * std::fmax(std::fabs(value), 1.0);
}

// The start value of the backward equation of region 1 or 2, or NaN.
double backward(int region, double p, double value, by what) {
    if (what != by::enthalpy && what != by::entropy) return std::numeric_limits<double>::quiet_NaN();
    if (region == 1) return what == by::enthalpy ? t1ph(p, value) : t1ps(p, value);
    if (region == 2) return what == by::enthalpy ? t2ph(p, value) : t2ps(p, value);
    return std::numeric_limits<double>::quiet_NaN();
}

// A start temperature, K, for the state of region 1 or 2 at p, MPa, with
// the property value: the backward equation's for h and s (within 25 mK of
// the state's); for u region 1's grid (within about 2 mK, up to
// gridcurved) or the backward equation of h = u + pv, with the pv of a
// liquid of 1e-3 m3/kg in region 1 (off the grid) and of gasz's gas in
// region 2; for v region 1's grid and gasz's gas (NaN where none applies).
// And whether the Newton steps from it are to take the whole sums: the
// energy's where its guide is as dear as the whole, in region 2, and where
// the grid's start leaves one step to the state, in region 1.
struct startof12 {
    double t;
    bool whole;
};
startof12 start12(int region, double p, double value, by what) {
    switch (what) {
        case by::enthalpy:
        case by::entropy: return {backward(region, p, value, what), false};
        case by::energy: {
            if (region == 1) {
                const double t = gridstart1(p, value, by::energy);
                return std::isfinite(t) ? startof12{t, true} : startof12{t1ph(p, value + p), false};
            }
            // t = t2ph(p, u + z R t), its fixed point extrapolated from
            // three steps (Aitken), the first from the ideal gas.
            const auto step = [&](double t) { return t2ph(p, value + gasz(p, t) * R * t); };
            const double t0 = gastemperature(value), t1 = step(t0), t2 = step(t1), d = t2 - 2 * t1 + t0;
            return {d != 0 ? t2 - (t2 - t1) * (t2 - t1) / d : t2, true};
        }
        default: {
            if (region == 1) return {gridstart1(p, value, by::volume), false};
            double t = 1000 * p * value / R;
            for (int k = 0; k < 3; ++k) t = 1000 * p * value / (gasz(p, t) * R);
            return {t, false};
        }
    }
}

}  // namespace

namespace detail {

std::array<double, 4> least2along(curvepoint (*at)(double x)) {
    constexpr int n = 64;
    constexpr double margin = 0.01;
    std::array<double, 4> m;
    m.fill(std::numeric_limits<double>::infinity());
    for (int k = 0; k <= n; ++k) {
        const curvepoint c = at(double(k) / n);
        const sums q = sumsof(2, c.p, c.t);
        for (by w : {by::enthalpy, by::entropy, by::energy, by::volume}) m[int(w)] = std::fmin(m[int(w)], valueof(q, w));
    }
    for (double &x : m) x *= 1 - margin;
    return m;
}

}  // namespace detail

namespace {

// Region 2's smallest h, s, u or v above the pressure of the saturation
// line at t13: each rises with T along an isobar, so that it lies on B23.
// Below it no state of region 2 is sought there.
double lowest2(by what) {
    static const auto lowest = least2along([](double x) {
        const double p = psat13() + (pmax - psat13()) * x;
        return curvepoint{p, b23t(p)};
    });
    return lowest[int(what)];
}

// A start for the state of region 3 at p, MPa, with the property value:
// the backward equations' T and v of (p, h) and (p, s), for u those of
// h = u + pv with the pv of their own first v, and for v that volume at
// 700 K.
detail::tv start3(double p, double value, by what) {
    switch (what) {
        case by::enthalpy: return tv3ph(p, value);
        case by::entropy: return tv3ps(p, value);
        case by::energy: return tv3ph(p, value + 1000 * p * tv3ph(p, value + 1000 * p / rhoc).v);
        default: return {700, value};
    }
}

// Whether Newton's step k on the temperature, step, K, after one of last
// to t settles it: steps that stop shrinking are rounding, and steps
// shrinking quadratically put the next one within the last bits.
bool settled(int k, double step, double last, double t) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    return (step < 1e-12 * t && step > last / 2) || (k > 0 && step < 1e-8 * t && step * step * step <= eps * t * last * last);
}

// The state of region 1 or 2 at p, MPa, with internal energy u, kJ/kg, its
// temperature within lo < t < hi, K: Newton steps on the temperature from
// start on the whole sums (the energy's guide needs four of the sums in
// tau, as dear as the whole), the state made from the last of them where
// its own step lies within the last bits. Empty where a step would leave
// lo..hi or the state misses u.
std::optional<state> onwhole(int region, double p, double u, double lo, double hi, double start) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    double t = start, previous = hi - lo;
    for (int k = 0; k < 50; ++k) {
        const sums q = sumsof(region, p, t);
        const double f = q.u - u, next = t - f / slopeof(q, by::energy), step = std::fabs(next - t);
        if (f == 0 || step <= 4 * eps * t) {
            const state s = stateof(q);
            if (!reaches(s, u, by::energy)) return std::nullopt;
            return s;
        }
        if (!(next > lo && next < hi)) return std::nullopt;
        t = next;
        if (settled(k, step, previous, t)) break;
        previous = step;
    }
    const state s = stateof(sumsof(region, p, t));
    if (!reaches(s, u, by::energy)) return std::nullopt;
    return s;
}

// The same with the property value on the property's guide along the
// isobar, the state made at the last of the steps from the whole sums.
std::optional<state> onsums(int region, double p, double value, by what, double lo, double hi, double start) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const isobar12 c = isobar12of(region, p);
    double t = start, last = hi - lo;
    for (int k = 0; k < 50; ++k) {
        const guide q = guideof(c, t, what);
        const double f = q.value - value;
        if (f == 0) break;
        const double next = t - f / q.slope, step = std::fabs(next - t);
        if (step <= 4 * eps * t) break;
        if (!(next > lo && next < hi)) return std::nullopt;
        t = next;
        if (settled(k, step, last, t)) break;
        last = step;
    }
    if (!(t > lo && t < hi)) return std::nullopt;
    const state s = stateof(sumsof(region, p, t));
    if (!reaches(s, value, what)) return std::nullopt;
    return s;
}

// One piece of an isobar: a region up to temperature thi, K.
struct piece {
    int region;
    double thi;
    bool liquid;  // region 3 on the liquid side
};

// s, a region 3 state at p that misses value, from Newton steps on density
// and temperature together where they reach it (next to the critical point,
// where steps in temperature alone cannot: the isobar's cp is near
// infinite there); else s. With D = delta phi_delta, DD = delta^2
// phi_deltadelta, TT = tau^2 phi_tautau, DT = delta tau phi_deltatau:
//   dp/drho = R T (2 D + DD), dp/dT = rho R (D - DT),
//   dh/drho = R T (D + DD + DT) / rho, dh/dT = R (D - TT - DT),
//   ds/drho = R (DT - D) / rho, ds/dT = -R TT / T,
//   du/drho = R T DT / rho, du/dT = -R TT, dv/drho = -1 / rho^2.
state polished3(const state &s, double p, double value, by what) {
    double rho = s.rho, t = s.t;
    state best = s;
    for (int k = 0; k < 30; ++k) {
        const energy f = helmholtz3(rho, t);
        const state at = fromhelmholtz(f, rho, t);
        if (!std::isfinite(at.p)) break;
        if (std::fabs(valueof(at, what) - value) < std::fabs(valueof(best, what) - value) &&
            std::fabs(at.p - p) <= 1e-12 * p) {
            best = at;
            best.p = p;
        }
        const double delta = rho / rhoc, tau = tc / t, rt = R * t;
        const double D = delta * f.fa, DD = delta * delta * f.faa, TT = tau * tau * f.fbb, DT = delta * tau * f.fab;
        const double fp = at.p - p, prho = rt * (2 * D + DD) / 1000, pt = rho * R * (D - DT) / 1000;
        const double fv = valueof(at, what) - value;
        double vrho, vt;
        switch (what) {
            case by::enthalpy: vrho = rt * (D + DD + DT) / rho, vt = R * (D - TT - DT); break;
            case by::entropy: vrho = R * (DT - D) / rho, vt = -R * TT / t; break;
            case by::energy: vrho = rt * DT / rho, vt = -R * TT; break;
            default: vrho = -1 / (rho * rho), vt = 0; break;
        }
        const double det = prho * vt - pt * vrho;
        const double drho = (fv * pt - fp * vt) / det, dt = (fp * vrho - fv * prho) / det;
        if (!std::isfinite(drho) || !std::isfinite(dt) || !(rho + drho > 0)) break;
        if (std::fabs(drho) <= 4 * std::numeric_limits<double>::epsilon() * rho &&
            std::fabs(dt) <= 4 * std::numeric_limits<double>::epsilon() * t)
            break;
        rho += drho;
        t += dt;
    }
    return std::fabs(best.t - s.t) <= gapwidth ? best : s;
}

// The state on c's equation at p with the property value, its temperature
// between lo and hi, K, which may lie up to gapwidth beyond c's own bounds;
// the Newton steps start at start.
state across(const piece &c, double p, double value, by what, double lo, double hi, double start) {
    state s = solvet(c.region, c.liquid, p, value, what, lo, hi, start);
    if (c.region == 3 && !reaches(s, value, what)) s = polished3(s, p, value, what);
    return s;
}

// The state at pressure p with the given enthalpy, entropy, internal energy
// or specific volume, each rising with temperature along the isobar: the isobar
// from tmin up, piece by piece (one region each, the dome between two), to
// the piece whose ends enclose value, then Newton on the temperature there.
result<state> inverse(double p, double value, by what) {
    if (!(p >= pmin && p <= pmax)) return failure{"pressure " + ptrange()};
    // First the pieces of regions 1 and 2 whose backward equation puts the
    // state well inside them (a temperature from it is within 25 mK of the
    // state's): Newton from there. A state outside the piece (the backward
    // equation outside its range) leaves the Newton steps at a bracket end
    // short of value, and the walk below decides.
    if (p >= psatmin()) {
        constexpr double margin = 1.0;  // K
        const bool wet12 = p <= psat13();  // the dome between regions 1 and 2
        const double t1hi = wet12 ? tsat(p) : t13, t2lo = wet12 ? t1hi : b23t(p);
        // Region 1's largest h, s, u and v, those at t13 on the saturation
        // line (each rises with T along an isobar and falls with p at t13):
        // above them no state of region 1 is sought.
        static const sums top1 = sumsof(1, psat13(), t13);
        constexpr startof12 none{std::numeric_limits<double>::quiet_NaN(), false};
        // Newton steps in region from start, within lo..hi.
        const auto from = [&](int region, const startof12 &start, double lo, double hi) {
            return start.whole ? onwhole(region, p, value, lo, hi, start.t) : onsums(region, p, value, what, lo, hi, start.t);
        };
        const startof12 s1 = value <= valueof(top1, what) ? start12(1, p, value, what) : none;
        if (s1.t > tmin + margin && s1.t < t1hi - margin)
            if (const auto s = from(1, s1, tmin + gapwidth, t1hi - gapwidth)) return *s;
        const startof12 s2 = wet12 || value >= lowest2(what) ? start12(2, p, value, what) : none;
        if (s2.t > t2lo + margin && s2.t < t25 - margin)
            if (const auto s = from(2, s2, t2lo + gapwidth, t25 - gapwidth)) return *s;
        // Then region 3, in one pass from its backward equations. A state
        // that comes out beyond region 3's bounds, or below the critical
        // pressure on the far side of the saturation temperature (inside
        // the dome, where the basic equation runs on metastable), is left
        // to the walk.
        if (p > psat13()) {
            const auto s = region3by(p, value, what, start3(p, value, what));
            // Within gapwidth of 623.15 K or of B23 the walk decides between
            // the regions.
            if (s && s->t > t13 + gapwidth && p > b23p(s->t + gapwidth) && s->kappat > 0 &&
                reaches(*s, value, what)) {
                if (p >= pc) return *s;
                const double ts = tsat(p);
                if (s->rho > rhoc ? s->t < ts : s->t > ts) return *s;
            }
        }
    }
    piece pieces[6];
    int count = 0;
    double ts = 0;      // saturation temperature where the isobar crosses the dome
    bool wet3 = true;   // whose saturated states are region 3's
    if (p < psatmin()) {
        pieces[count++] = {2, t25, false};
    } else if (p <= psat13()) {
        ts = tsat(p);
        wet3 = false;
        pieces[count++] = {1, ts, true};
        pieces[count++] = {2, t25, false};
    } else if (p < pc) {
        ts = tsat(p);
        pieces[count++] = {1, t13, true};
        pieces[count++] = {3, ts, true};
        pieces[count++] = {3, b23t(p), false};
        pieces[count++] = {2, t25, false};
    } else {
        pieces[count++] = {1, t13, true};
        pieces[count++] = {3, b23t(p), true};
        pieces[count++] = {2, t25, false};
    }
    if (p <= pmax5) pieces[count++] = {5, tmax, false};

    // Each piece runs from its start a, at ta, to its end b, at c.thi, each
    // on the piece's own equation. Where the dome ends a piece, the next
    // starts at its saturated vapour; where a region ends one, the next
    // region's equation starts at the same temperature with a value a little
    // above or below (the equations do not meet exactly): a value in such a
    // gap is found on either equation just across the boundary, one in such
    // an overlap is on both, and the state nearer the boundary is taken.
    double ta = tmin;
    state a = inregion(pieces[0].region, p, ta, true);
    const double lowest = valueof(a, what);
    for (int k = 0; k < count; ++k) {
        const piece &c = pieces[k];
        // A piece that ends on the dome ends in the saturated liquid.
        const bool dome = ts > 0 && c.thi == ts;
        std::optional<saturation> sat;
        if (dome) sat = saturated(p, ts, wet3);
        const state b = dome ? sat->liquid : inregion(c.region, p, c.thi, c.liquid);
        const double va = valueof(a, what), vb = valueof(b, what);
        if (value < va) {
            if (k == 0) break;
            // In the gap below this piece: the nearer equation's state.
            const piece &before = pieces[k - 1];
            const double vbefore = valueof(inregion(before.region, p, ta, before.liquid), what);
            state s = value < (vbefore + va) / 2 ? across(before, p, value, what, ta, ta + gapwidth, ta)
                                                 : across(c, p, value, what, ta - gapwidth, ta, ta);
            s.extended = true;
            return s;
        }
        if (value <= vb) {
            double start = backward(c.region, p, value, what);
            const double f = (value - va) / (vb - va);  // where value lies between the ends
            if (!std::isfinite(start)) start = ta + f * (c.thi - ta);
            state s = solvet(c.region, c.liquid, p, value, what, ta, c.thi, start, false, a.rho + f * (b.rho - a.rho));
            if (c.region == 3 && !reaches(s, value, what)) s = polished3(s, p, value, what);
            // In an overlap with the next piece's equation, its state too.
            if (!dome && k + 1 < count) {
                const piece &after = pieces[k + 1];
                if (value >= valueof(inregion(after.region, p, c.thi, after.liquid), what)) {
                    const state o = across(after, p, value, what, c.thi, c.thi + gapwidth, c.thi);
                    if (reaches(o, value, what) && o.t - c.thi < c.thi - s.t) return o;
                }
            }
            return s;
        }
        ta = c.thi;
        if (k + 1 < count && !dome) a = inregion(pieces[k + 1].region, p, ta, pieces[k + 1].liquid);
        if (dome) {
            const double vl = valueof(sat->liquid, what), vg = valueof(sat->vapour, what);
            if (value < vg) return mixture(*sat, (value - vl) / (vg - vl));
            a = sat->vapour;
        }
    }
    // The highest value at p is the last piece's at its end, wherever the
    // walk stopped.
    const piece &last = pieces[count - 1];
    const double highest = valueof(inregion(last.region, p, last.thi, last.liquid), what);
    return failure{nameof(what) + " at " + num(p) + " MPa outside the IF97 range: " + num(lowest) + " to " +
                   num(highest) + unitof(what)};
}

}  // namespace

namespace detail {

void filldielectric(state &s) {
    if (!(s.region == 4 && s.x > 0 && s.x < 1)) s.epsilon = dielectric(s.rho, s.t);
}
void filldielectric(saturation &s) {
    filldielectric(s.liquid);
    filldielectric(s.vapour);
}
void complete(state &s) {
    filltransport(s);
    filldielectric(s);
}

void fillparts(state &s, unsigned parts) {
    if (parts & transportpart) filltransport(s);
    if (parts & dielectricpart) filldielectric(s);
}
void fillparts(saturation &s, unsigned parts) {
    if (parts & transportpart) filltransport(s);
    if (parts & dielectricpart) filldielectric(s);
}

}  // namespace detail

// r with the parts of its state asked for.
template <class T>
result<T> withparts(result<T> r, unsigned parts) {
    if (!r) return r;
    T s = *r;
    fillparts(s, parts);
    return s;
}
// r with every part.
template <class T>
result<T> withtransport(result<T> r) {
    return withparts(r, allparts);
}

namespace {

// ptparts outside the range and in region 3, out of line: the states of
// regions 1, 2 and 5 take neither's string or stack frame.
[[gnu::noinline, gnu::cold]] result<state> ptoutside() { return failure{"pressure and temperature " + ptrange()}; }
[[gnu::noinline]] result<state> ptregion3(double p, double t, unsigned parts) {
    // On region 3's part of the saturation line, and at the critical point,
    // the saturated liquid: where the phases merge, near the critical point,
    // the isotherm is too flat for p to fix the density, and the line's own
    // solution (the critical density at the critical point) is the state.
    state s;
    if (t <= tc && (p == psat(t) || (t == tc && p == pc))) {
        s = saturated(p, t, true).liquid;
        s.region = 3;
        s.x = std::numeric_limits<double>::quiet_NaN();
    } else {
        s = inregion(3, p, t, t >= tc || p >= psat(t));
    }
    fillparts(s, parts);
    return s;
}

}  // namespace

result<state> ptparts(double p, double t, unsigned parts) {
    if (!inpt(p, t)) return ptoutside();
    const int region = regionof(p, t);
    if (region == 3) return ptregion3(p, t, parts);
    return result<state>(std::in_place, [&] {
        state s = region == 1 ? region1(p, t) : region == 2 ? region2(p, t) : region5(p, t);
        if (parts != 0) fillparts(s, parts);
        return s;
    });
}

result<state> phparts(double p, double h, unsigned parts) {
    if (!std::isfinite(h)) return failure{"enthalpy is not a number"};
    return withparts(inverse(p, h, by::enthalpy), parts);
}

result<state> psparts(double p, double s, unsigned parts) {
    if (!std::isfinite(s)) return failure{"entropy is not a number"};
    return withparts(inverse(p, s, by::entropy), parts);
}

result<state> pt(double p, double t) { return ptparts(p, t, allparts); }
result<state> ph(double p, double h) { return phparts(p, h, allparts); }
result<state> ps(double p, double s) { return psparts(p, s, allparts); }

result<state> pu(double p, double u) {
    if (!std::isfinite(u)) return failure{"internal energy is not a number"};
    return withtransport(inverse(p, u, by::energy));
}

result<state> pv(double p, double v, int branch) {
    if (!std::isfinite(v)) return failure{"specific volume is not a number"};
    // Above the liquid's volume at tmin and the lowest pressure of the
    // saturation line, the largest of any pressure, v has one state.
    static const double coldest = sumsof(1, psatmin(), tmin).v;
    const sums cold = p > 0 && p <= pmax && v <= coldest ? sumsof(1, p, tmin) : sums{};
    // Liquid below its density maximum: v falls with temperature up to the
    // maximum, where alphav = 0, and rises after it, so that the volumes
    // between that of the maximum and that at tmin belong to two states.
    // A volume above that at tmin has one.
    if (!(p >= psatmin() && cold.alphav < 0) || v > cold.v) {
        if (branch != 1) return nobranch(branch, 1);
        return withtransport(inverse(p, v, by::volume));
    }
    const double t1hi = p <= psat13() ? tsat(p) : t13;
    // The maximum's temperature, by secant steps on alphav (at most 277.2 K
    // on every isobar).
    double ta = tmin, aa = cold.alphav, tb = std::fmin(t1hi, 280.0);
    state m = region1(p, tb);
    if (m.alphav > 0) {
        for (int k = 0; k < 60 && std::fabs(tb - ta) > 1e-12 * tb; ++k) {
            const double next = tb - m.alphav * (tb - ta) / (m.alphav - aa);
            ta = tb;
            aa = m.alphav;
            tb = next;
            m = region1(p, tb);
        }
    }
    const double tm = m.t;
    if (v < m.v)
        return failure{"specific volume at " + num(p) + " MPa outside the IF97 range: from " + num(m.v) + " m3/kg up"};
    const auto along = [&](double t) {
        const state s = region1(p, t);
        return probe{s, s.v - v, s.v * s.alphav};
    };
    state colder = findroot(along, tmin, tm, tmin + (tm - tmin) * (cold.v - v) / (cold.v - m.v), false);
    result<state> warmer = colder;
    if (tm < t1hi && v <= region1(p, t1hi).v)
        warmer = findroot(along, tm, t1hi, tm + (tm - tmin) * (cold.v - v) / (cold.v - m.v), true);
    else
        warmer = inverse(p, v, by::volume);
    if (!warmer) {
        if (branch != 1) return nobranch(branch, 1);
        return withtransport<state>(colder);
    }
    if (branch != 1 && branch != 2) return nobranch(branch, 2);
    state s = branch == 1 ? colder : *warmer;
    s.branch = branch;
    s.branches = 2;
    return withtransport<state>(s);
}

result<state> metastable(double p, double t) {
    const std::string range = "outside the metastable-vapour equation's range: " + num(psatmin() * 1e6, 3) +
                              " Pa to " + num(pmeta) + " MPa, from the saturation temperature down to 5 % "
                              "equilibrium moisture";
    if (!(p >= psatmin() && p <= pmeta && t >= tmin && t <= tsat(p))) return failure{"pressure and temperature " + range};
    const saturation sat = saturated(p, tsat(p), false);
    state s = region2meta(p, t);
    if (!(s.h >= sat.liquid.h + 0.95 * (sat.vapour.h - sat.liquid.h))) return failure{"state " + range};
    filldielectric(s);
    return s;
}

// The saturation states are filled where they are made, and copied once.
result<saturation> satbypressureparts(double p, unsigned parts) {
    if (!(p >= psatmin() && p <= pc)) return failure{"pressure " + satrange()};
    saturation s = p == pc ? saturated(pc, tc, true) : saturated(p, tsat(p), p > psat13());
    fillparts(s, parts);
    return s;
}

result<saturation> satbytemperatureparts(double t, unsigned parts) {
    if (!(t >= tmin && t <= tc)) return failure{"temperature " + satrange()};
    saturation s = t == tc ? saturated(pc, tc, true) : saturated(psat(t), t, t > t13);
    fillparts(s, parts);
    return s;
}

result<saturation> satbypressure(double p) { return satbypressureparts(p, allparts); }
result<saturation> satbytemperature(double t) { return satbytemperatureparts(t, allparts); }

satstate classic(const saturation &s) {
    return {s.t, s.p, s.liquid.v, s.vapour.v, s.liquid.h, s.vapour.h - s.liquid.h, s.vapour.h, s.liquid.s, s.vapour.s};
}

}  // namespace steam::if97
