// The input pairs beyond (p, T), (p, h), (p, s), (p, u) and (p, v): a
// temperature with h, s, u or v (along the isotherm), a quality with p, T, h
// or s (along the saturation line), and (h, s), (u, v).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "if97internal.h"
#include "transport.h"

namespace steam::if97 {

using namespace detail;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// r with its transport properties and dielectric constant.
result<state> finished(result<state> r) {
    if (!r) return r;
    state s = *r;
    complete(s);
    return s;
}

// Below the formulation's lowest pressure there is no state.
bool abovepmin(const state &s) { return s.p >= pmin; }
// s as branch of n states, finished.
result<state> asbranch(state s, int branch, int n) {
    s.branch = n > 1 ? branch : 0;
    s.branches = n;
    return finished(s);
}

// The states found, in order of pressure: the one asked for, counted from
// 1, with its branch numbered when there are more. One state found twice
// (at the end of two stretches, or as a single phase and as the dome's
// saturated phase) counts once, as its dome state if it is one.
result<state> pick(std::vector<state> found, int branch, const std::string &why) {
    found.erase(std::remove_if(found.begin(), found.end(), [](const state &s) { return !abovepmin(s); }), found.end());
    if (found.empty()) return failure{why};
    std::stable_sort(found.begin(), found.end(), [](const state &a, const state &b) { return a.p < b.p; });
    std::vector<state> distinct;
    for (const state &s : found) {
        if (!distinct.empty() && std::fabs(s.p - distinct.back().p) <= 1e-9 * s.p &&
            std::fabs(s.t - distinct.back().t) <= 1e-9 * s.t) {
            if (s.region == 4) distinct.back() = s;
            continue;
        }
        distinct.push_back(s);
    }
    const int n = int(distinct.size());
    if (!(branch >= 1 && branch <= n))
        return nobranch(branch, n);
    return asbranch(distinct[branch - 1], branch, n);
}
// The same for one state found, without pick's lists.
result<state> pick(const state &one, const std::string &why) {
    if (!abovepmin(one)) return failure{why};
    return asbranch(one, 1, 1);
}

// ---------------------------------------------------------------------------
// Straight to the state, where its region is plain from the inputs

constexpr double eps = std::numeric_limits<double>::epsilon();

// Whether a is b to the residual of the inverse routines.
bool meets(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fmax(std::fabs(b), 1.0); }

// The state of region 1, 2 or 5 on the isotherm c whose property w is
// value, its pressure within lo < p < hi, MPa: Newton steps from pressure
// start on the property's guide (on p, but on ln p for the gas's entropy,
// near linear in it, and for its volume, where ln v is), the state made at
// the last of them. Empty where the start or a step would leave lo..hi or
// the state misses value.
std::optional<state> onisotherm(const isotherm12 &c, double value, by w, double lo, double hi, double start) {
    if (!(start > lo && start < hi)) return std::nullopt;
    const bool gas = c.region != 1 && (w == by::entropy || w == by::volume), logv = gas && w == by::volume;
    double p = start, last = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 50; ++k) {
        const guide q = guideof(c, p, w);
        const double r = logv ? std::log(q.value / value) : q.value - value;
        if (r == 0) break;
        const double d = logv ? p * q.slope / q.value : gas ? p * q.slope : q.slope;
        const double dy = -r / d, step = gas ? std::fabs(dy) : std::fabs(dy) / p;  // relative
        if (step <= 4 * eps) break;
        const double next = gas ? p * std::exp(dy) : p + dy;
        if (!(next > lo && next < hi)) return std::nullopt;
        p = next;
        // Steps that stop shrinking are rounding; steps shrinking
        // quadratically put the next one within the last bits (as density3).
        if ((step < 1e-12 && step > last / 2) || (k > 0 && step < 1e-8 && step * step * step <= eps * last * last))
            break;
        last = step;
    }
    const state s = stateof(sumsof(c, p));
    if (!meets(valueof(s, w), value)) return std::nullopt;
    return s;
}

// The lowest pressure of the gas's Newton steps, MPa: the stretch below it
// is the isotherm walk's.
constexpr double plowdirect = 1e-6;
// How far from a boundary between regions, relative, a state found
// straight must be: nearer, the isotherm walk decides.
constexpr double apart = 1e-9;

// The state of (t, v) without the isotherm walk, where its region is plain:
// region 3's equation at the density, or the Newton steps of onisotherm
// inside a region, or the mixture between saturated states clearly apart
// from v. Empty where the walk must decide.
std::optional<state> tvdirect(double t, double v) {
    if (!(t >= tmin && t <= tmax && v > 0 && std::isfinite(v))) return std::nullopt;
    // The gas's pressure, MPa.
    const double start = gasseriesof(t).pressure(t, v, 3);
    // The isotherm of the gas, made once where it is needed.
    isotherm12 c;
    c.region = 0;
    const auto gas = [&](int region, double top) -> std::optional<state> {
        if (c.region != region) c = isotherm12of(region, t);
        if (!(start > plowdirect && start < top)) return std::nullopt;
        return onisotherm(c, v, by::volume, plowdirect, top * (1 - apart), start);
    };
    if (t > t25) return gas(5, pmax5);
    if (t <= t13) {
        const double ps = psat(t);
        // Above the largest volume of region 1's liquid, at t13 on the
        // saturation line, the gas first.
        static const double liquidmost = sumsof(1, psat13(), t13).v;
        if (v > liquidmost)
            if (const auto s = gas(2, ps)) return s;
        const isotherm12 c1 = isotherm12of(1, t);
        const sums l = sumsof(c1, ps);
        if (v < l.v * (1 - apart))
            return onisotherm(c1, v, by::volume, ps * (1 + apart), pmax * (1 - apart), ps + (v - l.v) / dbydp(l, by::volume));
        if (c.region != 2) c = isotherm12of(2, t);
        const sums g = sumsof(c, ps);
        if (v > g.v * (1 + apart)) return gas(2, ps);
        if (v > l.v * (1 + apart) && v < g.v * (1 - apart)) {
            saturation sat = saturated(ps, t, false);
            return mixture(sat, (v - sat.liquid.v) / (sat.vapour.v - sat.liquid.v));
        }
        return std::nullopt;
    }
    // Region 3's temperatures, and region 2 above them.
    if (t > b23t(pmax)) return gas(2, pmax);
    const double rho = 1 / v, pb = b23p(t);
    const state x = fromhelmholtz(helmholtz3(rho, t), rho, t);
    if (x.p > pb * (1 + apart) && x.p < pmax * (1 - apart) && x.kappat > 0 && (t >= tc || side3(rho, t) != 0))
        return x;
    if (x.p < pb) return gas(2, pb);
    return std::nullopt;
}

// Near the root x, 0 < x < 1, of the cubic through y0 at 0 and y1 at 1
// with slopes d0 and d1 there (Hermite's) less target: one Newton step on
// it from x (which a slope's straight line puts close); x itself where the
// step leaves 0 to 1.
double hermiteroot(double y0, double d0, double y1, double d1, double target, double x) {
    // The cubic as y0 + x (d0 + x (b + x c)).
    const double c = d0 + d1 + 2 * (y0 - y1), b = 3 * (y1 - y0) - 2 * d0 - d1;
    const double z = x - (y0 + x * (d0 + x * (b + x * c)) - target) / (d0 + x * (2 * b + 3 * x * c));
    return z > 0 && z < 1 ? z : x;
}

// The saturated vapour's least h, s, u or v from tmin to t13: below it a
// value above the liquid's lies inside the dome.
double vapourleast(by w) {
    static const auto least = least2along([](double x) {
        const double t = tmin + (t13 - tmin) * x;
        return curvepoint{psat(t), t};
    });
    return least[int(w)];
}

// The states of temperature t, K, up to t13 whose property w is target,
// without the isotherm walk: where target lies plainly inside the gas's
// stretch (below the saturation pressure, where every property falls with
// pressure), the dome or the liquid's stretch (up to pmax, where the
// derivatives at its ends have one sign), apart from their ends. Only the
// state asked for is solved; the rest are counted. Empty where the walk must
// decide (near an end, an extremum, nothing in range).
[[gnu::always_inline]] inline std::optional<result<state>> isothermdirect(double t, double target, by w, int branch) {
    if (!(t >= tmin && t <= t13 && std::isfinite(target))) return std::nullopt;
    // a clearly above b.
    const auto above = [](double a, double b) { return a > b + apart * std::fmax(std::fabs(b), 1.0); };
    const double ps = psat(t);
    // The energies of both phases at ps, which a mixture's state takes too,
    // where the value is likely a mixture's, else their guides alone: both
    // for a value below the vapour's least, the liquid's only for an
    // enthalpy (which rises with pressure along the liquid's isotherm up to
    // about 500 K, so that a liquid's lies above the saturated liquid's,
    // inside the dome's range too; s, u and v fall).
    const isotherm12 c1 = isotherm12of(1, t);
    std::optional<energy> e1, e2;
    const bool wetlikely = target < vapourleast(w);
    if (w == by::enthalpy && wetlikely) e1 = energyof(c1, ps);
    const guide l = e1 ? guideof(c1, ps, *e1, w) : guideof(c1, ps, w);
    const double vl = l.value;
    isotherm12 c2;  // made where the gas is
    guide g{};
    bool gasroot = false, wetroot = false;
    if (above(target, vl)) {
        c2 = isotherm12of(2, t);
        if (wetlikely) e2 = energyof(c2, ps);
        g = e2 ? guideof(c2, ps, *e2, w) : guideof(c2, ps, w);
        if (above(g.value, target)) wetroot = true;
        else if (above(target, g.value) && g.slope < 0) gasroot = true;
        else return std::nullopt;
    } else if (!above(vl, target)) {
        return std::nullopt;
    }
    // The liquid's stretch, its derivatives' signs clear of rounding; its
    // values lie below the gas's.
    bool liquidroot = false;
    guide top{};  // the liquid's at pmax
    if (!gasroot) {
        top = guideof(c1, pmax, w);
        const double da = l.slope, db = top.slope, vt = top.value;
        const double scale = 1e-9 * (w == by::volume ? 1e-3 * l.v : 1000 * l.v / (w == by::entropy ? t : 1));
        if (!(std::fabs(da) > scale && std::fabs(db) > scale) || (da < 0) != (db < 0)) return std::nullopt;
        const double lo = std::fmin(vl, vt), hi = std::fmax(vl, vt);
        liquidroot = above(target, lo) && above(hi, target);
        if (!liquidroot && !(above(lo, target) || above(target, hi))) return std::nullopt;
    }
    const int n = gasroot + wetroot + liquidroot;
    if (n == 0) return std::nullopt;
    if (!(branch >= 1 && branch <= n)) return result<state>(nobranch(branch, n));
    // The one asked for, in order of pressure: the gas's, the mixture, the
    // liquid's.
    std::optional<state> s;
    if (gasroot && branch == 1) {
        double start = w == by::entropy ? ps * std::exp((target - g.value) / (ps * g.slope))
                                        : ps + (target - g.value) / g.slope;
        if (!(start > plowdirect)) start = 1e-2 * ps;
        if (w == by::volume) start = gasseriesof(t).pressure(t, target, 3);
        s = onisotherm(c2, target, w, plowdirect, ps * (1 - apart), std::fmin(start, ps * (1 - 2 * apart)));
    } else if (wetroot && branch == 1) {
        const sums a = e1 ? sumsof(c1, ps, *e1) : sumsof(c1, ps), b = e2 ? sumsof(c2, ps, *e2) : sumsof(c2, ps);
        const saturation sat = saturated(ps, t, stateof(a), stateof(b));
        const double sl = valueof(sat.liquid, w), sg = valueof(sat.vapour, w);
        s = mixture(sat, (target - sl) / (sg - sl));
    } else {
        // The start from the cubic through both ends' values and slopes.
        const double span = pmax - ps;
        const double x = hermiteroot(vl, l.slope * span, top.value, top.slope * span, target, (target - vl) / (l.slope * span));
        s = onisotherm(c1, target, w, ps * (1 + apart), pmax * (1 - apart), ps + x * span);
    }
    if (!s) return std::nullopt;
    s->branch = n > 1 ? branch : 0;
    s->branches = n;
    return finished(*s);
}

// The state of temperature t, K, from 1 K above tc up to region 3's
// highest, whose property w is target, without the isotherm walk: where
// region 3's stretch (B23 to pmax) falls with pressure at both its ends and
// target lies plainly between their values (the gas's stretch below B23
// then lies above them). Newton steps on the density. Empty where the walk
// must decide.
std::optional<result<state>> isotherm3direct(double t, double target, by w, int branch) {
    if (!(t > tc + 1 && t <= b23t(pmax) && std::isfinite(target))) return std::nullopt;
    const double pb = b23p(t);
    const isotherm3 c = isotherm3of(t);
    const state a = region3side(c, pb, false, 0), b = region3side(c, pmax, true, 0);
    const double va = valueof(a, w), vb = valueof(b, w), da = dbydp(a, w), db = dbydp(b, w);
    const auto above = [](double x, double y) { return x > y + apart * std::fmax(std::fabs(y), 1.0); };
    if (!(da < 0 && db < 0 && above(va, target) && above(target, vb))) return std::nullopt;
    double rho = a.rho + (b.rho - a.rho) * (va - target) / (va - vb), lo = a.rho, hi = b.rho, last = hi - lo;
    state x{};
    for (int k = 0;; ++k) {
        if (k == 30) return std::nullopt;
        const energy f = helmholtz3(c, rho);
        x = fromhelmholtz(f, rho, t);
        const double r = valueof(x, w) - target;
        if (r == 0) break;
        (r > 0 ? lo : hi) = rho;
        const double delta = rho / rhoc, tau = tc / t, rt = R * t;
        const double D = delta * f.fa, DD = delta * delta * f.faa, DT = delta * tau * f.fab;
        const double d = w == by::enthalpy ? rt * (D + DD + DT) / rho
                         : w == by::entropy ? R * (DT - D) / rho
                         : w == by::energy  ? rt * DT / rho
                                            : -1 / (rho * rho);
        const double next = rho - r / d, step = std::fabs(next - rho);
        if (step <= 4 * eps * rho || (step < 1e-12 * rho && step > last / 2)) break;
        if (!(next > lo && next < hi)) return std::nullopt;
        rho = next;
        last = step;
    }
    if (!(x.p > pb * (1 + apart) && x.p < pmax * (1 - apart) && x.kappat > 0 && meets(valueof(x, w), target)))
        return std::nullopt;
    if (branch != 1) return result<state>(nobranch(branch, 1));
    return finished(x);
}

// ---------------------------------------------------------------------------
// Along an isotherm

// One single-phase stretch of an isotherm, in one region: its coordinate y
// is ln p in regions 2 and 5, p in region 1 and the density in region 3,
// from ya to yb, rising in pressure.
struct stretch {
    int region;
    double ya, yb;
    double pa = 0, pb = 0;  // the end pressures, MPa, where they are given
};

state atcoordinate(int region, double t, double y) {
    switch (region) {
        case 1: return region1(y, t);
        case 2: return region2(std::exp(y), t);
        case 3: return fromhelmholtz(helmholtz3(y, t), y, t);
        default: return region5(std::exp(y), t);
    }
}
// dp/dy at a state.
double dpdy(int region, const state &s) {
    if (region == 1) return 1;
    if (region == 3) return 1 / (s.rho * s.kappat);
    return s.p;
}

// Lowest pressure of a stretch that starts at p -> 0, MPa: below it regions
// 2 and 5 are an ideal gas to the last bits, whose entropy falls by R per
// unit of ln p and whose volume is inversely proportional to p.
constexpr double pideal = 1e-9;

// The roots of value - target along a monotone part of a stretch, ya..yb.
void rootsin(std::vector<state> &found, int region, double t, by w, double target, double ya, double yb,
             const state &a, const state &b) {
    const double ra = valueof(a, w) - target, rb = valueof(b, w) - target;
    if (ra == 0) {
        found.push_back(a);
        return;
    }
    if (rb == 0) {
        found.push_back(b);
        return;
    }
    if ((ra < 0) == (rb < 0)) return;
    const auto f = [&](double y) {
        const state s = atcoordinate(region, t, y);
        return probe{s, valueof(s, w) - target, dbydp(s, w) * dpdy(region, s)};
    };
    // A start from the derivative at the nearer end.
    const double da = dbydp(a, w) * dpdy(region, a), db = dbydp(b, w) * dpdy(region, b);
    double start = std::fabs(ra) < std::fabs(rb) ? ya - ra / da : yb - rb / db;
    found.push_back(findroot(f, ya, yb, start, ra < 0));
}

// The roots along a stretch, split at an extremum of the property where its
// derivative changes sign between the ends.
// A stretch's end states, at their exact pressures where they are given.
state startof(const stretch &c, double t) { return c.pa > 0 ? inregion(c.region, c.pa, t, true) : atcoordinate(c.region, t, c.ya); }
state endof(const stretch &c, double t) { return c.pb > 0 ? inregion(c.region, c.pb, t, true) : atcoordinate(c.region, t, c.yb); }

void roots(std::vector<state> &found, const stretch &c, const state &a, const state &b, double t, by w,
           double target) {
    const double da = dbydp(a, w), db = dbydp(b, w);
    if ((da < 0) == (db < 0) || !(da == da) || !(db == db)) {
        rootsin(found, c.region, t, w, target, c.ya, c.yb, a, b);
        return;
    }
    // The extremum: secant steps on the derivative, kept within the bracket.
    double lo = c.ya, hi = c.yb, dlo = da, dhi = db;
    state m = a;
    for (int k = 0; k < 100; ++k) {
        double y = lo - dlo * (hi - lo) / (dhi - dlo);
        if (!(y > lo && y < hi)) y = (lo + hi) / 2;
        m = atcoordinate(c.region, t, y);
        const double d = dbydp(m, w);
        if (d == 0) break;
        ((d < 0) == (dlo < 0) ? lo : hi) = y;
        ((d < 0) == (dlo < 0) ? dlo : dhi) = d;
        if (hi - lo <= 1e-13 * std::fabs(hi)) break;
    }
    const double ym = c.region == 1 ? m.p : c.region == 3 ? m.rho : std::log(m.p);
    rootsin(found, c.region, t, w, target, c.ya, ym, a, m);
    rootsin(found, c.region, t, w, target, ym, c.yb, m, b);
}

// The coordinate of region 3 at (p, t) on the given side.
double rho3(double p, double t, bool liquid) { return region3side(p, t, liquid, 0).rho; }

// Every state at temperature t with the property w equal to target, in
// order of pressure.
result<state> alongisotherm(double t, double target, by w, int branch) {
    if (!std::isfinite(target)) return failure{nameof(w) + " is not a number"};
    if (const auto r = isothermdirect(t, target, w, branch)) return *r;
    if (const auto r = isotherm3direct(t, target, w, branch)) return *r;
    if (!(t >= tmin && t <= tmax)) return failure{"temperature " + ptrange()};
    const double top = t > t25 ? pmax5 : pmax;
    std::vector<stretch> parts;
    std::optional<saturation> sat;  // the dome, between the parts before and after it
    std::size_t dome = 0;           // the parts before the dome
    const double lideal = std::log(pideal);
    if (t > t25) {
        parts.push_back({5, lideal, std::log(top), 0, top});
    } else if (t <= t13) {
        const double ps = psat(t);
        parts.push_back({2, lideal, std::log(ps), 0, ps});
        sat = saturated(ps, t, false);
        dome = 1;
        parts.push_back({1, ps, top});
    } else if (t < tc) {
        const double ps = psat(t), pb = b23p(t);
        sat = saturated(ps, t, true);
        parts.push_back({2, lideal, std::log(pb), 0, pb});
        parts.push_back({3, rho3(pb, t, false), sat->vapour.rho});
        dome = 2;
        parts.push_back({3, sat->liquid.rho, rho3(top, t, true)});
    } else if (t <= b23t(pmax)) {
        const double pb = b23p(t);
        parts.push_back({2, lideal, std::log(pb), 0, pb});
        parts.push_back({3, rho3(pb, t, false), rho3(top, t, true)});
    } else {
        parts.push_back({2, lideal, std::log(top), 0, top});
    }
    // Each stretch's end states, once.
    std::vector<std::pair<state, state>> ends;
    for (const stretch &c : parts) ends.emplace_back(startof(c, t), endof(c, t));
    std::vector<state> found;
    for (std::size_t k = 0; k < parts.size(); ++k) roots(found, parts[k], ends[k].first, ends[k].second, t, w, target);
    if (sat) {
        const double vl = valueof(sat->liquid, w), vg = valueof(sat->vapour, w);
        const double x = (target - vl) / (vg - vl);
        if (x >= 0 && x <= 1) found.push_back(x == 0 ? sat->liquid : x == 1 ? sat->vapour : mixture(*sat, x));
    }
    // Where two regions meet their values differ in the last digits: a target
    // between them is the boundary's state.
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
        if (sat && k + 1 == dome) continue;
        const state &a = ends[k].second, &b = ends[k + 1].first;
        const double va = valueof(a, w), vb = valueof(b, w);
        if (target > std::fmin(va, vb) && target < std::fmax(va, vb) && found.empty()) found.push_back(a);
    }
    // A target at an end of the range within its last bits (a density
    // turned into a volume) is the end's state.
    for (const auto &[a, b] : ends)
        for (const state *e : {&a, &b})
            if (found.empty() && std::fabs(valueof(*e, w) - target) <= 1e-13 * std::fabs(target)) found.push_back(*e);
    // Beyond the lowest pressure of the stretch of ideal gas: entropy and
    // volume go on without bound, as ln p and 1/p.
    const state &low = ends[0].first;  // at the lowest pressure of the stretch of ideal gas
    if (found.empty() && (w == by::entropy || w == by::volume) && target > valueof(low, w)) {
        const double y = w == by::entropy ? lideal - (target - low.s) / R : lideal + std::log(low.v / target);
        const auto f = [&](double z) {
            const state s = atcoordinate(parts[0].region, t, z);
            return probe{s, valueof(s, w) - target, dbydp(s, w) * s.p};
        };
        state s = findroot(f, y - 1, lideal, y, false);
        // The logarithm's last bits are relatively coarse at such a low
        // pressure (eps times |ln p|): Newton steps on the pressure itself
        // finish it, while they bring the residual down.
        for (int k = 0; k < 4; ++k) {
            const double r = valueof(s, w) - target, next = s.p - r / dbydp(s, w);
            if (r == 0 || !(next > 0)) break;
            const state n = inregion(parts[0].region, next, t, false);
            if (!(std::fabs(valueof(n, w) - target) < std::fabs(r))) break;
            s = n;
        }
        found.push_back(s);
    }
    if (!found.empty()) {
        // Region 3's own pressure of a density carries the rounding of its
        // sum; a state at the top of its stretch keeps within the range.
        for (state &s : found) s.p = std::fmin(s.p, top);
    }
    // Far out on the ideal gas the pressure falls below the lowest one,
    // where the volume and the energies no longer fit a double.
    const auto below = [](const state &s) { return !(s.p >= pmin); };
    if (!found.empty() && std::all_of(found.begin(), found.end(), below))
        return failure{nameof(w) + " at " + num(t) + " K gives a pressure below the lowest of the IF97 range, " +
                       num(pmin) + " MPa"};
    found.erase(std::remove_if(found.begin(), found.end(), below), found.end());
    // The range at t, for the message: the extremes over the parts and the
    // dome.
    double lo = valueof(low, w), hi = lo;
    for (const auto &[a, b] : ends)
        for (const state *e : {&a, &b}) {
            lo = std::fmin(lo, valueof(*e, w));
            hi = std::fmax(hi, valueof(*e, w));
        }
    // Entropy and volume go on rising down to the lowest pressure.
    if (w == by::entropy) hi = std::fmax(hi, low.s + R * (lideal - std::log(pmin)));
    if (w == by::volume) hi = std::fmax(hi, low.v * (pideal / pmin));
    const std::string range = num(lo) + " to " + num(hi) + unitof(w);
    return pick(found, branch, nameof(w) + " at " + num(t) + " K outside the IF97 range: " + range);
}

// ---------------------------------------------------------------------------
// Along the saturation line

// The saturated states at t, from tmin to tc.
saturation online(double t) {
    if (t >= tc) return saturated(pc, tc, true);
    return saturated(psat(t), t, t > t13);
}

// The slope of the saturation line dp/dT, MPa/K, at its saturated states.
double slope(const saturation &s) { return s.t >= tc ? nan : dpsatdt(s.t); }

// d/dT along the line of the property of one phase.
double alongline(const state &s, by w, double dpdtsat) { return slopeof(s, w) + dbydp(s, w) * dpdtsat; }

// The saturation line sampled once, tmin to tc, closer together towards the
// critical point: the temperatures, and the enthalpies and entropies of both
// phases.
// The derivatives along the line are those of both phases, at the last
// sample just below tc, where they are infinite.
struct linesample {
    static constexpr int n = 96;
    double t[n + 1];
    double hl[n + 1], hg[n + 1], sl[n + 1], sg[n + 1];
    double dhl[n + 1], dhg[n + 1], dsl[n + 1], dsg[n + 1];  // d/dT along the line
};
constexpr double belowtc = 1e-9;  // K
const linesample &sampled() {
    static const linesample table = [] {
        linesample l{};
        for (int k = 0; k <= linesample::n; ++k) {
            const double f = 1 - double(k) / linesample::n;
            const double t = k == linesample::n ? tc : tc - (tc - tmin) * f * f;
            const saturation s = online(t);
            l.t[k] = t;
            l.hl[k] = s.liquid.h;
            l.hg[k] = s.vapour.h;
            l.sl[k] = s.liquid.s;
            l.sg[k] = s.vapour.s;
            const saturation d = k == linesample::n ? online(tc - belowtc) : s;
            const double dp = slope(d);
            l.dhl[k] = alongline(d.liquid, by::enthalpy, dp);
            l.dhg[k] = alongline(d.vapour, by::enthalpy, dp);
            l.dsl[k] = alongline(d.liquid, by::entropy, dp);
            l.dsg[k] = alongline(d.vapour, by::entropy, dp);
        }
        return l;
    }();
    return table;
}

// The mixture of quality x at t.
state wet(const saturation &s, double x) { return x == 0 ? s.liquid : x == 1 ? s.vapour : mixture(s, x); }

// Every state of quality x with the property w (enthalpy or entropy) equal
// to target, in order of pressure.
result<state> alongline(double target, double x, by w, int branch) {
    if (!std::isfinite(target)) return failure{nameof(w) + " is not a number"};
    if (!(x >= 0 && x <= 1)) return failure{"quality outside 0 to 1"};
    const linesample &l = sampled();
    const auto at = [&](int k) {
        return w == by::enthalpy ? l.hl[k] + x * (l.hg[k] - l.hl[k]) : l.sl[k] + x * (l.sg[k] - l.sl[k]);
    };
    const auto f = [&](double t) {
        const saturation s = online(t);
        const double d = slope(s);
        const state m = wet(s, x);
        const double dl = alongline(s.liquid, w, d), dg = alongline(s.vapour, w, d);
        return probe{m, valueof(m, w) - target, dl + x * (dg - dl)};
    };
    // The derivative's sign along the line, for the extrema between samples:
    // at a sample from the table.
    const auto rising = [&](double t) { return f(t).d > 0; };
    const auto slopeat = [&](int k) {
        const double dl = w == by::enthalpy ? l.dhl[k] : l.dsl[k], dg = w == by::enthalpy ? l.dhg[k] : l.dsg[k];
        return dl + x * (dg - dl);
    };
    const auto risingat = [&](int k) { return slopeat(k) > 0; };
    std::vector<state> found;
    const auto bracket = [&](double ta, double tb, double va, double vb) {
        const double ra = va - target, rb = vb - target;
        if (ra == 0) found.push_back(f(ta).s);
        else if (rb != 0 && (ra < 0) != (rb < 0)) {
            // Next to the critical point the line's values jump where the
            // phases merge: a change of sign there is no root.
            const state s = findroot(f, ta, tb, ta + (tb - ta) * ra / (ra - rb), ra < 0);
            if (std::fabs(valueof(s, w) - target) <= 1e-12 * std::fmax(std::fabs(target), 1.0)) found.push_back(s);
        }
    };
    double lo = at(0), hi = at(0);
    // The extrema are located only where target may lie between one and
    // the interval's ends (within twice the larger slope at the ends over
    // the interval, well beyond the extremum's reach); where nothing is
    // found, all of them, for the range the failure names.
    for (int pass = 0; pass < 2 && found.empty(); ++pass) {
        lo = hi = at(0);
        for (int k = 0; k < linesample::n; ++k) {
            lo = std::fmin(lo, at(k + 1));
            hi = std::fmax(hi, at(k + 1));
            // An extremum inside the sample interval (k, k+1): from the
            // derivative's signs at its ends, found by halving.
            const double ta = l.t[k], tb = k + 1 == linesample::n ? tc - belowtc : l.t[k + 1];
            if (risingat(k) != risingat(k + 1)) {
                const double reach = 2 * std::fmax(std::fabs(slopeat(k)), std::fabs(slopeat(k + 1))) * (tb - ta);
                if (pass == 0 && (target < std::fmin(at(k), at(k + 1)) - reach ||
                                  target > std::fmax(at(k), at(k + 1)) + reach))
                    continue;
                double a = ta, b = tb;
                const bool up = risingat(k);
                for (int j = 0; j < 60 && b - a > 1e-10 * b; ++j) {
                    const double mid = (a + b) / 2;
                    (rising(mid) == up ? a : b) = mid;
                }
                const double vm = valueof(f(a).s, w);
                lo = std::fmin(lo, vm);
                hi = std::fmax(hi, vm);
                bracket(l.t[k], a, at(k), vm);
                bracket(a, l.t[k + 1], vm, at(k + 1));
            } else {
                bracket(l.t[k], l.t[k + 1], at(k), at(k + 1));
            }
        }
    }
    if (at(linesample::n) == target) found.push_back(f(tc).s);
    return pick(found, branch, nameof(w) + " at quality " + num(x) + " outside the IF97 range: " + num(lo) +
                            " to " + num(hi) + unitof(w));
}

// ---------------------------------------------------------------------------
// Two properties that each vary along a one-parameter path: h rises with
// pressure along an isentrope (dh = v dp), u with temperature along an
// isochore (du = cv dT, in the dome too). Each is Newton steps on that
// parameter over the one-property routine of the path.

// One point of such a path: the state from the path's routine at y, or a
// failure where y is outside the range.
struct pathpoint {
    result<state> r;
    double d;  // derivative of the property sought in y
};

// The state where the property of the path's state at y equals target:
// Newton steps in y from the first y of starts inside the range, within
// lo < y < hi; a step out of the range halves back towards the last state
// inside it. rangeof(lo, hi) names the range in the failure.
template <class F>
result<state> alongpath(F at, double target, double (*value)(const state &), const double *starts, int nstarts,
                        double lo, double hi, const std::string &what) {
    std::optional<pathpoint> cur;
    double y = 0;
    for (int k = 0; k < nstarts && !cur; ++k) {
        pathpoint q = at(starts[k]);
        if (q.r) {
            cur = q;
            y = starts[k];
        }
    }
    if (!cur) return failure{what};
    double last = hi - lo;
    double yin = y;  // the last y inside the range
    for (int k = 0; k < 200; ++k) {
        const double r = value(*cur->r) - target;
        if (r == 0) break;
        (r < 0 ? lo : hi) = y;
        double next = y - r / cur->d;
        if (std::fabs(next - y) <= 4 * eps * std::fmax(std::fabs(y), 1.0)) break;
        if (!(next > lo && next < hi)) next = (lo + hi) / 2;
        pathpoint q = at(next);
        // Out of the range: halve towards the last point inside it.
        for (int j = 0; j < 60 && !q.r; ++j) {
            (next > yin ? hi : lo) = next;
            next = (next + yin) / 2;
            q = at(next);
        }
        if (!q.r) break;
        const double step = std::fabs(next - y);
        y = yin = next;
        cur = q;
        if (step <= 4 * eps * std::fmax(std::fabs(y), 1.0) || hi - lo <= 4 * eps * std::fmax(std::fabs(hi), 1.0) ||
            (step < 1e-12 * std::fmax(std::fabs(y), 1.0) && step > last / 2))
            break;
        last = step;
    }
    const state s = *cur->r;
    if (!(std::fabs(value(s) - target) <= 1e-9 * std::fmax(std::fabs(target), 1.0))) return failure{what};
    return s;
}

double enthalpyof(const state &s) { return s.h; }
double energyof(const state &s) { return s.u; }

}  // namespace

namespace {

// Whether a state of region 3's equation at density rho, kg/m3, lies in
// region 3's range (up to pmax, above B23) and, below tc, outside the dome.
bool stableinregion3(const state &x, double rho) {
    if (!(x.p <= pmax && x.p >= b23p(x.t))) return false;
    if (x.t < tc) {
        state l, g;
        saturated3(x.t, psat(x.t), l, g);
        if (rho < l.rho && rho > g.rho) return false;
    }
    return true;
}

// The state of (h, s) in region 1 or 2 by Newton steps on pressure and
// temperature together, from the backward equations' p(h, s) and T(p, h):
// each step one evaluation of the basic equation. Empty unless the steps
// settle on a state of that region whose h and s are the inputs to 1e-13.
std::optional<state> hsdirect(int region, double h, double s) {
    double p = region == 1 ? p1hs(h, s) : p2hs(h, s);
    if (!(p > 0 && p <= pmax)) return std::nullopt;
    double t = region == 1 ? t1ph(p, h) : t2ph(p, h);
    state x{};
    for (int k = 0; k < 8; ++k) {
        if (!inpt(p, t) || regionof(p, t) != region) return std::nullopt;
        x = inregion(region, p, t, region == 1);
        const double rh = x.h - h, rs = x.s - s;
        if (std::fabs(rh) <= 1e-13 * std::fabs(h) + 1e-13 && std::fabs(rs) <= 1e-13 * std::fabs(s) + 1e-15) return x;
        // d(h, s)/d(p, T) = [[deltat, cp], [-v alphav, cp/T]], per MPa and K.
        const double a = x.deltat, b = x.cp, c = -1000 * x.v * x.alphav, d = x.cp / t, det = a * d - b * c;
        p -= (rh * d - b * rs) / det;
        t -= (a * rs - c * rh) / det;
    }
    return std::nullopt;
}

// The same in region 3 on its variables density and temperature, from
// p(h, s) of SR4-04 and T, v of (p, h) of SR3-03; below tc the state must
// lie outside the dome.
std::optional<state> hsregion3(double h, double s) {
    const double p0 = p3hs(h, s);
    if (!(p0 > 0 && p0 <= pmax)) return std::nullopt;
    const detail::tv start = tv3ph(p0, h);
    double rho = 1 / start.v, t = start.t;
    state x{};
    for (int k = 0;; ++k) {
        if (k == 10 || !(t >= t13 && t <= b23t(pmax) && rho > 0)) return std::nullopt;
        x = fromhelmholtz(helmholtz3(rho, t), rho, t);
        const double rh = x.h - h, rs = x.s - s;
        if (std::fabs(rh) <= 1e-13 * std::fabs(h) && std::fabs(rs) <= 1e-13 * std::fabs(s)) break;
        // d(h, s)/d(rho, T), per kg/m3 and K.
        const double a = x.deltat / (rho * x.kappat), b = x.cv + 1000 * x.dpdt / rho;
        const double c = -1000 * x.dpdt / (rho * rho), d = x.cv / t, det = a * d - b * c;
        rho -= (rh * d - b * rs) / det;
        t -= (a * rs - c * rh) / det;
    }
    return stableinregion3(x, rho) ? std::optional<state>(x) : std::nullopt;
}

}  // namespace

namespace {

// (h, s) inside the dome up to t13: the temperature from the saturation
// line's samples, between two where the entropy at the quality of h passes
// s (it falls with temperature at constant h), then Newton steps on it over
// the sums of both phases; the mixture of that quality. Empty where no two
// samples inside the dome bracket it, or the steps leave the samples'
// interval.
std::optional<state> hswet(double h, double s) {
    const linesample &l = sampled();
    // The entropy less s at the quality of h, and the quality.
    const auto offat = [&](int k, double &x) {
        x = (h - l.hl[k]) / (l.hg[k] - l.hl[k]);
        return l.sl[k] + x * (l.sg[k] - l.sl[k]) - s;
    };
    int k = 0;
    double xa, xb = std::numeric_limits<double>::quiet_NaN(), ra = offat(0, xa), rb = 0;
    for (; k < linesample::n && l.t[k + 1] <= t13; ++k, ra = rb, xa = xb) {
        rb = offat(k + 1, xb);
        if (ra > 0 && rb <= 0) break;
    }
    if (!(k < linesample::n && l.t[k + 1] <= t13 && xa >= 0 && xa <= 1 && xb >= 0 && xb <= 1)) return std::nullopt;
    const double ta = l.t[k], tb = l.t[k + 1];
    double t = ta + (tb - ta) * ra / (ra - rb), last = tb - ta;
    for (int j = 0; j < 20; ++j) {
        const double p = psat(t), dp = dpsatdt(t);
        const sums a = sumsof(1, p, t), b = sumsof(2, p, t);
        const double dh = b.h - a.h, x = (h - a.h) / dh, r = a.s + x * (b.s - a.s) - s;
        const auto along = [&](const sums &q, by w) { return slopeof(q, w) + dbydp(q, w) * dp; };
        const double dhl = along(a, by::enthalpy), dhg = along(b, by::enthalpy);
        const double dsl = along(a, by::entropy), dsg = along(b, by::entropy);
        const double dx = (-dhl * dh - (h - a.h) * (dhg - dhl)) / (dh * dh);
        const double d = dsl + x * (dsg - dsl) + dx * (b.s - a.s);
        const double step = -r / d;
        if (r == 0 || std::fabs(step) <= 4 * eps * t || (std::fabs(step) < 1e-12 * t && std::fabs(step) > last / 2)) {
            if (!(x > apart && x < 1 - apart)) return std::nullopt;
            const saturation sat = saturated(p, t, stateof(a), stateof(b));
            return mixture(sat, (h - sat.liquid.h) / (sat.vapour.h - sat.liquid.h));
        }
        if (!(t + step > ta && t + step < tb)) return std::nullopt;
        t += step;
        last = std::fabs(step);
    }
    return std::nullopt;
}

}  // namespace

result<state> hs(double h, double s) {
    if (!std::isfinite(h) || !std::isfinite(s)) return failure{"enthalpy or entropy is not a number"};
    constexpr double s1 = 3.778, s2 = 5.85;  // kJ/(kg K): near s'(623.15 K), and where 2c meets 2b
    // (h, s) has one equilibrium state (h rises with p along each isentrope,
    // through the dome too), so the order of the tries only sets their cost:
    // the liquid's entropies try the liquid first, before the dome's search
    // of the saturation line's samples.
    const bool liquidfirst = s <= s1;
    if (liquidfirst)
        if (const auto x = hsdirect(1, h, s)) return finished(*x);
    if (const auto x = hswet(h, s)) return finished(*x);
    if (const auto x = hsdirect(2, h, s)) return finished(*x);
    if (!liquidfirst)
        if (const auto x = hsdirect(1, h, s)) return finished(*x);
    if (const auto x = hsregion3(h, s)) return finished(*x);
    // y = ln p; dh/dy = p v, in kJ/kg.
    const auto at = [&](double y) {
        const double p = std::fmin(std::exp(y), pmax);
        const result<state> r = ps(p, s);
        return pathpoint{r, r ? 1000 * p * r->v : nan};
    };
    // The first start from the backward equation p(h, s) of the region the
    // entropy points to (and for wet steam the saturation pressure of
    // Tsat(h, s)), then a spread of pressures.
    std::vector<double> starts;
    const auto start = [&](double p) {
        if (p > pideal && p <= pmax) starts.push_back(std::log(p));
    };
    const double wet = s >= 5.2109 ? t4hs(h, s) : nan;
    const double pw = wet >= tmin && wet < t13 ? psat(wet) : nan;
    if (s >= s2) {
        start(p2hs(h, s));
        start(pw);
    } else if (s <= s1) {
        start(p1hs(h, s));
        start(p3hs(h, s));
    } else {
        start(p3hs(h, s));
        start(p2hs(h, s));
        start(pw);
    }
    for (double p : {1.0, 10.0, 0.1, 50.0, 0.01, 1e-3, 90.0, 1e-4, 1e-6, 1e-8, pmax}) start(p);
    return alongpath(at, h, enthalpyof, starts.data(), int(starts.size()), std::log(pideal), std::log(pmax) + 1e-15,
                     "enthalpy at " + num(s) + " kJ/(kg K) outside the IF97 range");
}

namespace {

// The state of (u, v) in region 3, whose variables are density and
// temperature: Newton steps on T at the given density (du/dT = cv), each
// one evaluation of the basic equation. Empty unless they settle on a
// stable state of region 3 (in its range, and outside the dome below tc)
// whose u is the input to 1e-13.
std::optional<state> uvregion3(double u, double v) {
    const double rho = 1 / v;
    double t = 650;  // K, the middle of the region
    state x{};
    for (int k = 0;; ++k) {
        if (k == 30 || !(t >= t13 && t <= b23t(pmax))) return std::nullopt;
        x = fromhelmholtz(helmholtz3(rho, t), rho, t);
        const double r = x.u - u;
        if (std::fabs(r) <= 1e-13 * std::fabs(u)) break;
        t -= r / x.cv;
    }
    return stableinregion3(x, rho) ? std::optional<state>(x) : std::nullopt;
}

}  // namespace

namespace {

// ln(1 + x) and e^x for the Newton steps on ln p and ln v near their end:
// four terms of their series where |x| < 1e-3 (the rest below 1e-16 of
// them), the C library's elsewhere.
constexpr double nearness = 1e-3;
double lnnear1(double x) {
    if (!(std::fabs(x) < nearness)) return std::log1p(x);
    return x * (1 - x * (1.0 / 2 - x * (1.0 / 3 - x * (1.0 / 4))));
}
double expnear0(double x) {
    if (!(std::fabs(x) < nearness)) return std::exp(x);
    return 1 + x * (1 + x * (1.0 / 2 + x * (1.0 / 6 + x * (1.0 / 24))));
}

// The state of (u, v) in region 1 or 2 by Newton steps on pressure (its
// logarithm in the gas) and temperature together, on the sums alone, from
// p, t: the state of the last step, where it lies inside the region, apart
// from its boundaries, with u and v the inputs to 1e-13. Else empty.
std::optional<state> uvsteps(int region, double u, double v, double p, double t) {
    const bool gas = region == 2;
    const double byv = 1 / v;
    double lastsy = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 10; ++k) {
        if (!(p > plowdirect && p < pmax && t > tmin && t < t25 - gapwidth)) return std::nullopt;
        const sums q = sumsof(region, p, t);
        const double ru = q.u - u, rv = gas ? lnnear1((q.v - v) * byv) : q.v - v;
        const bool met = std::fabs(ru) <= 1e-13 * std::fabs(u) + 1e-13 && std::fabs(q.v - v) <= 1e-13 * v;
        const auto found = [&]() -> std::optional<state> {
            const bool apartfrom = gas ? t <= t13 ? belowline(p, t, apart)
                                                  : t > b23t(pmax) || p < b23p(t - gapwidth)
                                       : t < t13 - gapwidth && aboveline(p, t, apart);
            if (!apartfrom) return std::nullopt;
            return stateof(q);
        };
        if (met && gas) return found();
        // d(u, v)/d(y, T), y = ln p in the gas (and ln v), p in the liquid.
        const double dy = gas ? p : 1;
        const double a = dbydp(q, by::energy) * dy, b = slopeof(q, by::energy);
        const double c = (gas ? -q.kappat : dbydp(q, by::volume)) * dy, d = gas ? q.alphav : slopeof(q, by::volume), det = a * d - b * c;
        const double sy = -(ru * d - b * rv) / det, st = -(a * rv - c * ru) / det;
        // In the liquid, whose pressure v fixes only to v's rounding over
        // dv/dp (at a kPa to about 1e-9 of it), the inputs met and the
        // pressure's own step within 1e-10 of it, or no longer shrinking.
        if (met && (std::fabs(sy) <= 1e-10 * p || std::fabs(sy) > lastsy / 2)) return found();
        lastsy = std::fabs(sy);
        if (!std::isfinite(sy) || !std::isfinite(st)) return std::nullopt;
        p = gas ? p * expnear0(sy) : p + sy;
        t += st;
    }
    return std::nullopt;
}

// A step of third order towards (u, v), kJ/kg and m3/kg, in region 1 from
// (p, t), MPa and K: Newton's step on pi and tau, corrected by the second
// derivatives of u and v (Chebyshev's method), from the Gibbs energy's
// derivatives up to the third order. From about a millikelvin and a kPa off
// it lands within the last bits, where Newton's steps take two.
void thirdorder1(double u, double v, double &p, double &t) {
    const energy3 e = gibbs1third(p, t);
    const energy &g = e.g;
    const double pi = p / pstar1, tau = tstar1 / t, bytau = 1 / tau, bytau2 = bytau * bytau;
    // u = R T* U and v = R T* V / (1000 p*) with U = g_tau - pi g_pi / tau
    // and V = g_pi / tau, their derivatives in pi and tau.
    const double rt = R * tstar1, U = g.fb - pi * g.fa * bytau, V = g.fa * bytau;
    const double Vp = g.faa * bytau, Vt = g.fab * bytau - g.fa * bytau2;
    const double Vpp = e.faaa * bytau, Vpt = e.faab * bytau - g.faa * bytau2,
                 Vtt = e.fabb * bytau - 2 * g.fab * bytau2 + 2 * g.fa * bytau2 * bytau;
    const double Up = g.fab - g.fa * bytau - pi * g.faa * bytau, Ut = g.fbb - pi * g.fab * bytau + pi * g.fa * bytau2;
    const double Upp = e.faab - 2 * g.faa * bytau - pi * e.faaa * bytau;
    const double Upt = e.fabb - g.fab * bytau + g.fa * bytau2 - pi * e.faab * bytau + pi * g.faa * bytau2;
    const double Utt = e.fbbb - pi * e.fabb * bytau + 2 * pi * g.fab * bytau2 - 2 * pi * g.fa * bytau2 * bytau;
    const double ru = U - u / rt, rv = V - 1000 * pstar1 * v / rt, bydet = 1 / (Up * Vt - Ut * Vp);
    const double dp = (Ut * rv - ru * Vt) * bydet, dt = (Vp * ru - Up * rv) * bydet;
    const double qu = (Upp * dp * dp + 2 * Upt * dp * dt + Utt * dt * dt) / 2;
    const double qv = (Vpp * dp * dp + 2 * Vpt * dp * dt + Vtt * dt * dt) / 2;
    const double cp = (Ut * qv - qu * Vt) * bydet, ct = (Vp * qu - Up * qv) * bydet;
    if (!std::isfinite(dp + cp) || !std::isfinite(dt + ct)) return;
    p = (pi + dp + cp) * pstar1;
    t = tstar1 / (tau + dt + ct);
}

// (u, v) in the liquid of region 1 or the gas of region 2. In the liquid
// from the backward equation T(p, h) of h = u + pv at 1 MPa and the grid's
// pressure of v there, then the grid's temperature of u at that pressure
// (or, where the grid holds none, T(p, h) again) and its pressure of v;
// from the grid's temperature a step of third order first. In the gas from
// T(p, h) with the pv of gasseries.
std::optional<state> uvdirect(double u, double v) {
    if (v < 0.002) {  // m3/kg: above every volume of region 1
        double t = t1ph(1, u + 1000 * v), p = pressurestart1(t, v, false);
        if (!(p > 0)) return std::nullopt;
        const double tu = gridstart1(p, u, by::energy);
        const bool close = std::isfinite(tu);
        t = close ? tu : t1ph(p, u + 1000 * p * v);
        p = pressurestart1(t, v, close);
        if (!(p > 0)) return std::nullopt;
        if (close) thirdorder1(u, v, p, t);
        return uvsteps(1, u, v, p, t);
    }
    // p = z R t / v; h = u + z R t, the fixed point in t extrapolated from
    // three steps (Aitken), the first from the ideal gas.
    const auto step = [&](double t) {
        const gasseries z = gasseriesof(t);
        const double p = z.pressure(t, v, 2);
        return t2ph(p, u + z.z(p) * R * t);
    };
    const double t0 = gastemperature(u), t1 = step(t0), t2 = step(t1), d = t2 - 2 * t1 + t0;
    const double t = d != 0 ? t2 - (t2 - t1) * (t2 - t1) / d : t2;
    const double p = gasseriesof(t).pressure(t, v, 2);
    if (!(std::isfinite(t) && p > 0)) return std::nullopt;
    return uvsteps(2, u, v, p, t);
}

}  // namespace

result<state> uv(double u, double v) {
    if (!std::isfinite(u) || !(v > 0)) return failure{"internal energy not a number or specific volume not above 0"};
    // Region 3's densities lie between these, kg/m3.
    constexpr double rho3lo = 80, rho3hi = 800;
    if (1 / v > rho3lo && 1 / v < rho3hi)
        if (const auto x = uvregion3(u, v)) return finished(*x);
    if (const auto x = uvdirect(u, v)) return finished(*x);
    // y = T; du/dy = cv, or in the dome the mixture's slope along the
    // isochore.
    const auto at = [&](double t) {
        const result<state> r = if97::tv(t, v);
        double d = nan;
        if (r && r->region == 4 && r->x > 0 && r->x < 1) {
            const saturation sat = online(t);
            const double dp = slope(sat), x = r->x;
            const state &l = sat.liquid, &g = sat.vapour;
            const double dvl = alongline(l, by::volume, dp), dvg = alongline(g, by::volume, dp);
            const double dx = -((1 - x) * dvl + x * dvg) / (g.v - l.v);
            d = (1 - x) * alongline(l, by::energy, dp) + x * alongline(g, by::energy, dp) + (g.u - l.u) * dx;
        } else if (r) {
            d = r->cv;
        }
        return pathpoint{r, d};
    };
    const double starts[] = {500, 700, 1000, 400, 2000, 300, 640, 280, tmin};
    return alongpath(at, u, energyof, starts, int(std::size(starts)), tmin - 1e-12, tmax,
                     "internal energy at " + num(v) + " m3/kg outside the IF97 range");
}

result<state> rhou(double rho, double u) {
    if (!(rho > 0)) return failure{"density not above 0 kg/m3"};
    return uv(u, 1 / rho);
}

result<state> th(double t, double h, int branch) { return alongisotherm(t, h, by::enthalpy, branch); }
result<state> ts(double t, double s, int branch) { return alongisotherm(t, s, by::entropy, branch); }
result<state> tu(double t, double u, int branch) { return alongisotherm(t, u, by::energy, branch); }
result<state> tv(double t, double v) {
    if (const auto s = tvdirect(t, v)) return pick(*s, "");
    return alongisotherm(t, v, by::volume, 1);
}
result<state> trho(double t, double rho) {
    if (!(rho > 0)) return failure{"density not above 0 kg/m3"};
    return if97::tv(t, 1 / rho);
}

result<state> px(double p, double x) {
    if (!(x >= 0 && x <= 1)) return failure{"quality outside 0 to 1"};
    const auto sat = satbypressure(p);
    if (!sat) return sat.error();
    return finished(wet(*sat, x));
}

result<state> tx(double t, double x) {
    if (!(x >= 0 && x <= 1)) return failure{"quality outside 0 to 1"};
    const auto sat = satbytemperature(t);
    if (!sat) return sat.error();
    return finished(wet(*sat, x));
}

result<state> hx(double h, double x, int branch) { return alongline(h, x, by::enthalpy, branch); }
result<state> sx(double s, double x, int branch) { return alongline(s, x, by::entropy, branch); }

namespace {

// The routine of a pair in the order of property, or nullptr.
using pairroutine = result<state> (*)(double, double, int);
template <result<state> (*f)(double, double)>
result<state> single(double x, double y, int branch) {
    if (branch != 1) return nobranch(branch, 1);
    return f(x, y);
}
result<state> pbyrho(double p, double rho, int branch) {
    if (!(rho > 0)) return failure{"density not above 0 kg/m3"};
    return pv(p, 1 / rho, branch);
}
result<state> ubyrho(double u, double rho, int branch) {
    if (branch != 1) return nobranch(branch, 1);
    return rhou(rho, u);
}
pairroutine routineof(property a, property b) {
    using P = property;
    if (a > b) std::swap(a, b);
    constexpr int n = 8;
    switch (int(a) * n + int(b)) {
        case int(P::pressure) * n + int(P::temperature): return single<pt>;
        case int(P::pressure) * n + int(P::enthalpy): return single<ph>;
        case int(P::pressure) * n + int(P::entropy): return single<ps>;
        case int(P::pressure) * n + int(P::energy): return single<pu>;
        case int(P::pressure) * n + int(P::volume): return pv;
        case int(P::pressure) * n + int(P::density): return pbyrho;
        case int(P::pressure) * n + int(P::quality): return single<px>;
        case int(P::temperature) * n + int(P::enthalpy): return th;
        case int(P::temperature) * n + int(P::entropy): return ts;
        case int(P::temperature) * n + int(P::energy): return tu;
        case int(P::temperature) * n + int(P::volume): return single<if97::tv>;
        case int(P::temperature) * n + int(P::density): return single<trho>;
        case int(P::temperature) * n + int(P::quality): return single<tx>;
        case int(P::enthalpy) * n + int(P::entropy): return single<hs>;
        case int(P::enthalpy) * n + int(P::quality): return hx;
        case int(P::entropy) * n + int(P::quality): return sx;
        case int(P::energy) * n + int(P::volume): return single<uv>;
        case int(P::energy) * n + int(P::density): return ubyrho;
        default: return nullptr;
    }
}

}  // namespace

bool solves(property a, property b) { return routineof(a, b) != nullptr; }

result<state> frompair(property a, double x, property b, double y, int branch) {
    const pairroutine f = routineof(a, b);
    if (!f) return failure{"no IF97 routine for this pair of properties"};
    return a < b ? f(x, y, branch) : f(y, x, branch);
}

}  // namespace steam::if97
