// Region 3, around the critical point: the basic equation f(rho, T)
// (R7-97(2012), section 7), and the density that gives a pressure.
#include <cmath>
#include <limits>
#include <optional>

#include "if97internal.h"

namespace steam::if97::detail {

// Table 30: coefficients and exponents of equation 28, phi = f/(RT) =
// n1 ln delta + sum_{i >= 2} n delta^I tau^J; n1 is the first entry.
constexpr double n1 = 0.10658070028513e1;
constexpr int I[] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3,
                     3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 8, 9, 9, 10, 10, 11};
constexpr int J[] = {0, 1, 2, 7,  10, 12, 23, 2, 6, 15, 17, 0, 2,  6, 7, 22, 26, 0, 2,  4,
                     16, 26, 0, 2, 4, 26, 1, 3, 26, 0, 2, 26, 2, 26, 2, 26, 0, 1, 26};
constexpr double n[] = {
    -0.15732845290239e2,  0.20944396974307e2,  -0.76867707878716e1, 0.26185947787954e1,
    -0.28080781148620e1,  0.12053369696517e1,  -0.84566812812502e-2, -0.12654315477714e1,
    -0.11524407806681e1,  0.88521043984318,    -0.64207765181607,   0.38493460186671,
    -0.85214708824206,    0.48972281541877e1,  -0.30502617256965e1, 0.39420536879154e-1,
    0.12558408424308,     -0.27999329698710,   0.13899799569460e1,  -0.20189915023570e1,
    -0.82147637173963e-2, -0.47596035734923,   0.43984074473500e-1, -0.44476435428739,
    0.90572070719733,     0.70522450087967,    0.10770512626332,    -0.32913623258954,
    -0.50871062041158,    -0.22175400873096e-1, 0.94260751665092e-1, 0.16436278447961,
    -0.13503372241348e-1, -0.14834345352472e-1, 0.57922953628084e-3, 0.32308904703711e-2,
    0.80964802996215e-4,  -0.16557679795037e-3, -0.44923899061815e-4};

// Region 3's sums in tau at temperature t: each density along the isotherm
// then takes only the sums in delta.
static_assert(std::size(isotherm3{}.S.g) == distinctcount<I>());
isotherm3 isotherm3of(double t) { return {t, tc / t, bsums<I, J, n>(powersetof<J>(tc / t))}; }

energy helmholtz3(const isotherm3 &c, double rho) {
    const double delta = rho / rhoc;
    energy f = asums<I>(c.S, powersetof<I>(delta), delta, c.tau);
    f.f += n1 * std::log(delta);
    f.fa += n1 / delta;
    f.faa -= n1 / (delta * delta);
    return f;
}

namespace {

// Pressure, MPa, and its first four derivatives in density, MPa/(kg/m3)^k,
// at rho on the isotherm: of the sums only those of I^k a^I S_I that they
// take (p = rho R T D with D = delta phi_delta = n1 + sum I a^I S_I, so that
// rho^(k-1) d^k p/drho^k / (R T) sums the factors below), each of the first
// two in two interleaved chains of additions.
struct pressure {
    double p, dpdrho, d2, d3, d4;
};
pressure pressure3(const isotherm3 &c, double rho) {
    constexpr auto Is = distinct<I>();
    const auto A = powersetof<I>(rho / rhoc);
    double d[2] = {n1, 0}, dd[2] = {-n1, 0}, d2 = 0, d3 = 0, d4 = 0;
    const auto term = [&]<std::size_t m>() {
        constexpr int i = Is[m];
        const double x = A.template at<i>() * c.S.g[m];
        d[m % 2] += double(i) * x;
        dd[m % 2] += double(i * (i - 1)) * x;
        d2 += double(i * i * (i + 1)) * x;
        d3 += double((i + 1) * i * i * (i - 1)) * x;
        d4 += double((i + 1) * i * i * (i - 1) * (i - 2)) * x;
    };
    [&]<std::size_t... m>(std::index_sequence<m...>) {
        (term.template operator()<m>(), ...);
    }(std::make_index_sequence<Is.size()>());
    const double fa = d[0] + d[1], faa = dd[0] + dd[1], rt = R * c.t / 1000;
    return {rho * rt * fa, rt * (2 * fa + faa), rt * d2 / rho, rt * d3 / (rho * rho), rt * d4 / (rho * rho * rho)};
}

constexpr double eps = std::numeric_limits<double>::epsilon();

// The density, kg/m3, at which the region 3 pressure at t is p, from rho
// (where the pressure and its derivatives are at) and within the bracket
// lo < rho < hi, across which p3 - p changes sign from negative to
// positive. Newton's steps dx = -f/f', halving the bracket whenever a step
// would leave it or the slope is not positive; near the root (the second
// order's correction below a thousandth of the step) the root's series in
// dx to the third order instead, dx - c2 dx^2 + (2 c2^2 - c3) dx^3 with
// c_k = f^(k)/(k! f'). A step whose next term, (5 c2 c3 - 5 c2^3 - c4)
// dx^4, is below a tenth of rho's last place ends the steps without a
// further evaluation: from a backward equation's start (1e-8 to 1e-5 off)
// the first does. Otherwise it stops when a step changes rho in
// its last few bits; when the steps, shrinking at least quadratically, put
// the next one there (s_k^3 / s_(k-1)^2 below it, s the relative steps);
// or when the steps stop shrinking at about 1e-13 of rho: there the
// pressure's own rounding (a few hundred units in its last place, from the
// cancelling terms of the sum) decides them.
double density3(const isotherm3 &c, double p, double rho, double lo, double hi, pressure at) {
    double last = 0;  // the last relative step, 0 before the first, 1 after a halving
    for (int k = 0; k < 200; ++k) {
        if (k > 0) at = pressure3(c, rho);
        const double f = at.p - p;
        if (f == 0) return rho;
        (f < 0 ? lo : hi) = rho;
        const double byd = 1 / at.dpdrho, dx = -f * byd;
        const double c2 = 0.5 * at.d2 * byd, c3 = at.d3 * byd / 6, c4 = at.d4 * byd / 24;
        const double bent = c2 * dx, dx2 = dx * dx;
        const bool near = std::fabs(bent) < 1e-3;
        const double next = near ? rho + (dx - (bent * dx - (2 * c2 * c2 - c3) * (dx2 * dx))) : rho + dx;
        const bool newton = at.dpdrho > 0 && next > lo && next < hi;
        if (newton && near && std::fabs((5 * c2 * c3 - 5 * c2 * c2 * c2 - c4) * (dx2 * dx2)) <= 0.1 * eps * rho)
            return next;
        const double to = newton ? next : (lo + hi) / 2;
        const double step = std::fabs(to - rho) / rho;
        rho = to;
        if (step <= 4 * eps || (newton && step < 1e-10 && step > last / 2) || hi - lo <= 4 * eps * hi) return rho;
        if (newton && step < 1e-6 && step < last / 2 && step * step * step <= eps * last * last) return rho;
        last = newton ? step : 1;
    }
    return rho;
}
double density3(const isotherm3 &c, double p, double rho, double lo, double hi) {
    return density3(c, p, rho, lo, hi, pressure3(c, rho));
}

// Start values for the saturated densities: the auxiliary equations of the
// IAPWS supplementary release on saturation properties (1992), with
// tau = 1 - T/Tc, rho'/rhoc = 1 + sum b tau^(k/3) and
// ln(rho''/rhoc) = sum c tau^(k/6). They are within a few parts per
// thousand of region 3's saturated densities, on the stable side far enough
// from the critical point; the Newton steps of density3 do the rest.
double liquidstart(double t) {
    constexpr double b[] = {1.99274064, 1.09965342, -0.510839303, -1.75493479, -45.5170352, -6.74694450e5};
    const double x = std::cbrt(1 - t / tc), x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8,
                 x32 = x16 * x16;
    return rhoc * (1 + b[0] * x + b[1] * x2 + b[2] * (x4 * x) + b[3] * x16 + b[4] * (x32 * x8 * x2 * x) +
                   b[5] * (x32 * x32 * x32 * x8 * x4 * x2));
}
double vapourstart(double t) {
    constexpr double c[] = {-2.03150240, -2.68302940, -5.38626492, -17.2991605, -44.7586581, -63.9201063};
    // y = tau^(1/3), z = tau^(1/6).
    const double y = std::cbrt(1 - t / tc), z = std::sqrt(y), y2 = y * y, y4 = y2 * y2, y8 = y4 * y4,
                 y16 = y8 * y8;
    return rhoc * std::exp(c[0] * y + c[1] * y2 + c[2] * y4 + c[3] * (y8 * y) + c[4] * (y16 * y2 * z) +
                           c[5] * (y16 * y16 * y2 * y * z));
}

// A density, kg/m3, above every density of region 3 (the highest is about
// 762 kg/m3, at 623.15 K and 100 MPa), where the region 3 pressure at every
// temperature of the region is above 100 MPa and still rises with density.
constexpr double rhohigh = 800.0;

}  // namespace

energy helmholtz3(double rho, double t) { return helmholtz3(isotherm3of(t), rho); }

double p3(double rho, double t) { return pressure3(isotherm3of(t), rho).p; }

state fromhelmholtz(const energy &f, double rho, double t) {
    const double delta = rho / rhoc, tau = tc / t, rt = R * t;
    const double dfd = delta * f.fa, d2 = 2 * dfd + delta * delta * f.faa;
    const double ttf = tau * tau * f.fbb, mix = dfd - delta * tau * f.fab;
    state s = blank(rho * rt * dfd / 1000, t, 3);
    s.rho = rho;
    s.v = 1 / rho;
    s.u = rt * tau * f.fb;
    s.h = rt * (tau * f.fb + dfd);
    s.s = R * (tau * f.fb - f.f);
    s.cv = -R * ttf;
    s.cp = R * (-ttf + mix * mix / d2);
    s.w = std::sqrt(1000 * rt * (d2 - mix * mix / ttf));
    s.g = rt * (f.f + dfd);
    s.f = rt * f.f;
    s.z = dfd;
    s.kappat = 1000 / (rho * rt * d2);
    s.dpdt = rho * R * mix / 1000;
    s.alphav = mix / (t * d2);
    s.kappas = (d2 - mix * mix / ttf) / dfd;
    s.deltat = 1000 * (d2 - mix) / (rho * d2);
    s.mujt = -s.deltat / s.cp;
    // Where the isotherm is flat (the critical point) or loops, cp and
    // kappat would be infinite or negative: the equation's singularity,
    // not a property of the state.
    if (!(d2 > 0)) underived(s);
    return s;
}

namespace {

// The state on c's isotherm at p, into s, by Newton steps from guess, a
// backward equation's density, within the side's bracket lo < rho < hi;
// false where the steps leave it or its root does not hold: the isotherm
// does not rise there or its pressure misses p.
bool fromstart(const isotherm3 &c, double p, double guess, double lo, double hi, state &s) {
    if (!(guess > lo && guess < hi)) return false;
    const double rho = density3(c, p, guess, lo, hi);
    if (!(rho > lo && rho < hi)) return false;
    s = fromhelmholtz(helmholtz3(c, rho), rho, c.t);
    return s.kappat > 0 && std::fabs(s.p - p) <= 1e-12 * p;
}

// The saturated densities, each from its auxiliary start, moved onto its
// stable branch first.
double satliquid3(const isotherm3 &c, double p) {
    double rho = liquidstart(c.t);
    // Step up to the stable liquid side, where p3 rises above p.
    pressure at = pressure3(c, rho);
    for (int k = 0; k < 50 && !(at.p > p && at.dpdrho > 0); ++k) {
        rho += 0.002 * rhoc;
        at = pressure3(c, rho);
    }
    return density3(c, p, rho, rhoc, rho, at);
}

double satvapour3(const isotherm3 &c, double p) {
    double rho = vapourstart(c.t);
    // Step down to the stable vapour side, where p3 falls below p.
    pressure at = pressure3(c, rho);
    for (int k = 0; k < 50 && !(at.p < p && at.dpdrho > 0); ++k) {
        rho -= 0.002 * rhoc;
        at = pressure3(c, rho);
    }
    return density3(c, p, rho, rho, rhoc, at);
}

}  // namespace

// At t = tc both densities are rhoc. Within about 2e-5 K of tc region 3's
// isotherm no longer loops at psat(t): one density has that pressure, and
// the vapour's solve, whose pressure misses p, gives way to the liquid's.
// Both phases are then one state, without derived properties.
// First both phases start from the backward equations of the line's two
// sides, kept where each lands on its side of the critical density.
void saturated3(double t, double p, state &liquid, state &vapour) {
    const isotherm3 c = isotherm3of(t);
    if (t < tc && fromstart(c, p, 1 / v3sat(p, t, false), rhoc, rhohigh, liquid) &&
        fromstart(c, p, 1 / v3sat(p, t, true), 1000 * p / (R * t), rhoc, vapour)) {
        liquid.p = vapour.p = p;
        return;
    }
    const double rl = t >= tc ? rhoc : satliquid3(c, p), rv = t >= tc ? rhoc : satvapour3(c, p);
    liquid = fromhelmholtz(helmholtz3(c, rl), rl, t);
    vapour = fromhelmholtz(helmholtz3(c, rv), rv, t);
    // Region 3 gives back its own pressure, which differs from p in the
    // last bits; the line's pressure is p.
    // Merged: the vapour's solve misses p, or both find the one density
    // (the phases lie on either side of the critical density while apart).
    const bool merged = t >= tc || !(std::fabs(vapour.p - p) <= 1e-12 * p) || !(rv < rhoc && rl > rhoc);
    // Where the phases are one the isotherm is flat, and its single density
    // at p jumps about with the last bits of p: both phases are then the
    // critical isochore's state, whose pressure is the line's to 2e-10
    // (the equation's critical isochore runs along the saturation line),
    // and which meets the critical point continuously. cp and kappat
    // (infinite at the critical point), cv and w are the equation's
    // singular values there.
    if (merged) {
        liquid = fromhelmholtz(helmholtz3(c, rhoc), rhoc, t);
        underived(liquid);
        vapour = liquid;
    }
    liquid.p = vapour.p = p;
}

// Below the critical temperature p3 rises with density on each stable
// branch, convex on the liquid one and concave on the vapour one, so Newton
// steps from a start above the liquid root (rhohigh) or below the vapour
// root (the ideal-gas density) approach it from that side without crossing
// into the loop between the branches. rhoc bounds each branch's bracket
// where the pressure there lies on the far side of p; next to tc, where the
// loop has closed, it may not.
//
// Without a start, the Newton steps start from the backward equation v(p, t)
// first, on the side's own branch (below tc above rhoc for the liquid,
// below it for the vapour): the result is taken where it stays on that
// branch's side of rhoc, the isotherm rises there and its pressure is p.
// Elsewhere (next to the critical point, or a side that is not the stable
// one, which the backward equations do not describe) the steps start again
// from the branch's far end.
state region3side(double p, double t, bool liquid, double start) {
    // The backward equation's start first: its chain then runs beside the
    // sums in tau.
    const double guess = start > 0 ? start : 1 / v3pt(p, t);
    return region3side(isotherm3of(t), p, liquid, start, guess);
}
state region3side(const isotherm3 &c, double p, bool liquid, double start) {
    return region3side(c, p, liquid, start, start > 0 ? start : 1 / v3pt(p, c.t));
}
state region3side(const isotherm3 &c, double p, bool liquid, double start, double guess) {
    // The ideal-gas density is below every region 3 density at the same
    // (p, t): the compression factor there is below one.
    const double t = c.t;
    const double low = 1000 * p / (R * t);
    if (!(start > 0)) {
        const double lo = t < tc && liquid ? rhoc : low, hi = t < tc && !liquid ? rhoc : rhohigh;
        state s;
        if (fromstart(c, p, guess, lo, hi, s)) {
            s.p = p;
            return s;
        }
    }
    const double q = pressure3(c, rhoc).p;
    const bool dense = t >= tc ? q < p : liquid;
    const double lo = dense && t < tc && q < p ? rhoc : low, hi = !dense && t < tc && q > p ? rhoc : rhohigh;
    if (!(start > lo && start < hi)) start = dense ? rhohigh : low;
    const double rho = density3(c, p, start, lo, hi);
    // The state is at p, not at region 3's own pressure of rho, which differs
    // in the last bits and may fall outside a range that p is inside.
    state s = fromhelmholtz(helmholtz3(c, rho), rho, t);
    s.p = p;
    return s;
}

// Newton on (rho, t) for p3(rho, t) = p and h, s, u or v = value, with the
// Jacobian from the same evaluation (D = delta phi_delta, DD = delta^2
// phi_deltadelta, TT = tau^2 phi_tautau, DT = delta tau phi_deltatau):
//   p = rho R T D, dp/drho = R T (2 D + DD), dp/dT = rho R (D - DT),
//   h = R T (tau phi_tau + D), dh/drho = R T (D + DD + DT) / rho, dh/dT = R (D - TT - DT),
//   s = R (tau phi_tau - phi), ds/drho = R (DT - D) / rho, ds/dT = -R TT / T,
//   u = R T tau phi_tau, du/drho = R T DT / rho, du/dT = -R TT, dv/drho = -1 / rho^2.
// Stops when a step would move both in their last few bits, or when the
// steps stop shrinking below 1e-10 (the pressure's rounding, as density3).
std::optional<state> region3by(double p, double value, by what, tv start) {
    double rho = 1 / start.v, t = start.t, last = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 30; ++k) {
        if (!(rho > 0 && t > 0)) return std::nullopt;
        const energy f = helmholtz3(rho, t);
        const double delta = rho / rhoc, tau = tc / t;
        const double D = delta * f.fa, DD = delta * delta * f.faa, TT = tau * tau * f.fbb,
                     DT = delta * tau * f.fab, rt = R * t;
        const double fp = rho * rt * D / 1000 - p, prho = rt * (2 * D + DD) / 1000, pt = rho * R * (D - DT) / 1000;
        double fv, vrho, vt;
        switch (what) {
            case by::entropy:
                fv = R * (tau * f.fb - f.f) - value;
                vrho = R * (DT - D) / rho;
                vt = -R * TT / t;
                break;
            case by::enthalpy:
                fv = rt * (tau * f.fb + D) - value;
                vrho = rt * (D + DD + DT) / rho;
                vt = R * (D - TT - DT);
                break;
            case by::energy:
                fv = rt * tau * f.fb - value;
                vrho = rt * DT / rho;
                vt = -R * TT;
                break;
            default:
                fv = 1 / rho - value;
                vrho = -1 / (rho * rho);
                vt = 0;
                break;
        }
        const double det = prho * vt - pt * vrho;
        const double drho = (fv * pt - fp * vt) / det, dt = (fp * vrho - fv * prho) / det;
        const double step = std::fmax(std::fabs(drho) / rho, std::fabs(dt) / t);
        if (!std::isfinite(step)) return std::nullopt;
        if (step <= 4 * eps || (step < 1e-10 && step > last / 2)) {
            state s = fromhelmholtz(f, rho, t);
            s.p = p;
            return s;
        }
        rho += drho;
        t += dt;
        last = step;
    }
    return std::nullopt;
}

int side3(double rho, double t) {
    // The auxiliary equations' distance from region 3's saturated densities
    // is below 0.5 % there, K and relative.
    constexpr double closetc = 2, margin = 0.02;
    if (!(t < tc - closetc)) return 0;
    if (rho > liquidstart(t) * (1 + margin)) return 1;
    if (rho < vapourstart(t) * (1 - margin)) return -1;
    return 0;
}

state region3(double p, double t) { return region3side(p, t, t >= tc || p >= psat(t), 0); }

}  // namespace steam::if97::detail
