// The saturation line of IAPWS-95: the two densities at one temperature
// whose pressures and Gibbs energies are equal (the phase-equilibrium
// condition of R6-95(2018)), by Newton's method from the auxiliary equations
// of SR1-86(1992).
//
// With J(delta) = delta (1 + delta phir_delta), proportional to the
// pressure at fixed tau, and K(delta) = delta phir_delta + phir + ln delta,
// the Gibbs energy over RT less the part in tau alone, the conditions are
// J(delta') = J(delta'') and K(delta') = K(delta''); dK/ddelta is
// (dJ/ddelta)/delta.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "iapws95internal.h"

namespace steam::iapws95::detail {

namespace {

// J, K and their derivatives at one density from the residual part there
// (at a fixed temperature, residualdelta's: Jt and Kt are then zero).
struct phasesums {
    double J, K, Jd, Jt, Kt;  // Jd = dJ/ddelta; Jt, Kt the derivatives in tau
};
phasesums sums(double delta, const helmholtz &r) {
    const double dphid = delta * r.phid;
    return {delta * (1.0 + dphid), dphid + r.phi + std::log(delta),
            1.0 + 2.0 * dphid + delta * delta * r.phidd, delta * delta * r.phidt,
            delta * r.phidt + r.phit};
}

// The two saturated states at t from their densities, the residual part's
// factors in delta at each and the residual part there.
std::optional<solvedline> line(double t, double rhol, double rhov, const deltafactors &dl, const deltafactors &dv,
                               const helmholtz &rl, const helmholtz &rv) {
    std::optional<solvedline> made(std::in_place);
    solvedline &l = *made;
    l.liquid = dl;
    l.vapour = dv;
    saturation &s = l.s;
    s.t = t;
    // The two phases share the ideal-gas part's terms in tau.
    const helmholtz i = idealtau(tc / t);
    s.liquid = fromhelmholtz(t, rhol, ideal(dl.delta, i), rl);
    s.vapour = fromhelmholtz(t, rhov, ideal(dv.delta, i), rv);
    // The vapour's pressure: the liquid's carries the rounding of its density
    // times its steep (dp/drho)_T, 1e-8 of the pressure at the triple point.
    s.p = s.vapour.p;
    s.liquid.p = s.p;
    s.liquid.region = s.vapour.region = 4;
    s.liquid.x = 0;
    s.vapour.x = 1;
    s.sigma = std::numeric_limits<double>::quiet_NaN();
    return made;
}
std::optional<solvedline> line(double t, double rhol, double rhov) {
    const double tau = tc / t;
    const deltafactors dl = factorsofdelta(rhol / rhoc), dv = factorsofdelta(rhov / rhoc);
    return line(t, rhol, rhov, dl, dv, residual(dl, tau), residual(dv, tau));
}

// Within this distance of the critical point both phases are taken as the
// critical state: closer, the two densities differ by less than the
// rounding of the conditions lets Newton's method resolve.
constexpr double tnear = 1e-6;  // K

// Near the critical point the conditions lose digits to cancellation, and
// the steps stop shrinking at a floor above settled (about 1e-9 of the
// densities 0.006 K below tc, 3e-5 at 1e-5 K, 1e-4 at 3e-6 K): a step that
// no longer halves the one before, once both are small, is that floor.
bool floor(double step, double previous) { return step < 1e-3 && step > 0.5 * previous; }

// Shortens the steps of both densities alike until the liquid's stays above
// rhoc and the vapour's below it and above zero, as the two phases' do.
void damp(double dl, double dv, double &stepl, double &stepv) {
    for (int k = 0; k < 60 && !(dl - stepl > 1.0 && dv - stepv < 1.0 && dv - stepv > 0); ++k) {
        stepl *= 0.5;
        stepv *= 0.5;
    }
}

std::optional<solvedline> critical() {
    std::optional<solvedline> l = line(tc, rhoc, rhoc);
    l->s.p = l->s.liquid.p = l->s.vapour.p = pc;
    return l;
}

}  // namespace

namespace {

// The line at t from the densities' start (dl, dv).
std::optional<solvedline> solve(double t, double dl, double dv) {
    const double tau = tc / t;
    double previous = 1;
    // Both phases and every step share the residual part's factors in tau.
    const taufactors f = factorsof(tau);
    for (int k = 0; k < 50; ++k) {
        const phasesums l = sums(dl, residualdelta(dl, f)), v = sums(dv, residualdelta(dv, f));
        const double e1 = l.J - v.J, e2 = l.K - v.K;
        const double w = 1.0 / dl - 1.0 / dv;
        double stepl = (e2 - e1 / dv) / (l.Jd * w);
        double stepv = (e2 - e1 / dl) / (v.Jd * w);
        damp(dl, dv, stepl, stepv);
        dl -= stepl;
        dv -= stepv;
        if (!(dl > dv && dv > 0)) return std::nullopt;
        // A settled step leaves the densities within the rounding of the
        // conditions: the states are computed there, with no step after.
        const double step = std::fmax(std::fabs(stepl / dl), std::fabs(stepv / dv));
        if (step <= settled || floor(step, previous)) return line(t, dl * rhoc, dv * rhoc);
        previous = step;
    }
    return std::nullopt;
}

// The deviations of the auxiliary equations from this formulation's line,
// ln(rho'/rho'aux), ln(rho''/rho''aux) and ln(p/paux), at one temperature.
struct deviation {
    double l, v, p;
};

// The deviations at nodes evenly spaced in a variable x of the
// temperature, solved once from the auxiliary equations' start; between
// them by cubic interpolation (four nodes, Lagrange), zero outside.
template <std::size_t n>
struct grid {
    double x0, dx;
    std::array<deviation, n> at;

    grid(double first, double last, auto temperature) : x0(first), dx((last - first) / (n - 1)) {
        for (std::size_t i = 0; i < n; ++i) {
            const double t = temperature(x0 + static_cast<double>(i) * dx);
            const auxsaturation a = auxdensities(t);
            const auto s = solve(t, a.rhol / rhoc, a.rhov / rhoc);
            at[i] = s ? deviation{std::log(s->s.liquid.rho / a.rhol), std::log(s->s.vapour.rho / a.rhov),
                                  std::log(s->s.p / auxpressure(t).p)}
                      : deviation{0, 0, 0};
        }
    }
    bool covers(double x) const { return x >= x0 && x <= x0 + static_cast<double>(n - 1) * dx; }
    deviation operator()(double x) const {
        const double r = (x - x0) / dx;
        const std::size_t i = std::clamp<std::size_t>(static_cast<std::size_t>(r), 1, n - 3);
        const double f = r - static_cast<double>(i);
        const double w[4] = {-f * (f - 1) * (f - 2) / 6, (f + 1) * (f - 1) * (f - 2) / 2,
                             -(f + 1) * f * (f - 2) / 2, (f + 1) * f * (f - 1) / 6};
        deviation d{0, 0, 0};
        for (std::size_t k = 0; k < 4; ++k) {
            const deviation &e = at[i - 1 + k];
            d.l += w[k] * e.l;
            d.v += w[k] * e.v;
            d.p += w[k] * e.p;
        }
        return d;
    }
};

// The auxiliary equations lie within 3e-4 of the line in density (7.5e-3
// at 1e-3 K below tc), their deviations waves some 20 K long at low
// temperatures and shorter towards tc; interpolated on these grids they
// bring a start within about 1e-7 of it (5e-7 near the triple point), one
// Newton step from settled: in temperature, 2.5 K apart, up to tknee, and
// in u = (1 - T/tc)^(1/3) from there to 0.00065 K below tc (u = 0.01).
constexpr double tlow = 250.0, tknee = 600.0;  // K
constexpr double ulow = 0.01;
double uof(double t) { return std::cbrt(1.0 - t / tc); }
deviation deviationat(double t) {
    static const grid<141> low(tlow, tknee, [](double x) { return x; });
    static const grid<100> high(ulow, uof(tknee - 5.0), [](double u) { return tc * (1.0 - u * u * u); });
    if (t <= tknee) return low.covers(t) ? low(t) : deviation{0, 0, 0};
    const double u = uof(t);
    return high.covers(u) ? high(u) : deviation{0, 0, 0};
}

}  // namespace

std::optional<solvedline> saturated(double t) {
    if (t >= tc - tnear) return critical();
    const auxsaturation a = auxdensities(t);
    const deviation d = deviationat(t);
    return solve(t, a.rhol / rhoc * std::exp(d.l), a.rhov / rhoc * std::exp(d.v));
}

std::optional<solvedline> saturatedp(double p) { return saturatedp(p, auxtemperature(p)); }

std::optional<solvedline> saturatedp(double p, double t) {
    if (!(t < tc - tnear)) return critical();
    // Newton's method on delta', delta'' and tau: J = P tau for both phases
    // (P = p/(rhoc R tc)) and K' = K''. Every step needs the residual part
    // with its tau-derivatives, and the one after a settled step serves
    // the states.
    const double P = 1000.0 * p / (rhoc * R * tc);
    // The line's temperature at p, from ln p = ln paux + dev p at the
    // auxiliary equations' t, and the densities there.
    const auxsaturation a0 = auxpressure(t);
    const double corrected = t - deviationat(t).p * a0.p / a0.dpdt;
    const double ts = corrected < tc - tnear ? corrected : t;
    const auxsaturation a = auxdensities(ts);
    const deviation d = deviationat(ts);
    double dl = a.rhol / rhoc * std::exp(d.l), dv = a.rhov / rhoc * std::exp(d.v), tau = tc / ts;
    bool last = false;
    double previous = 1;
    for (int k = 0; k < 50; ++k) {
        const deltafactors fl = factorsofdelta(dl), fv = factorsofdelta(dv);
        const helmholtz rl = residual(fl, tau), rv = residual(fv, tau);
        if (last) {
            std::optional<solvedline> l = line(tc / tau, dl * rhoc, dv * rhoc, fl, fv, rl, rv);
            l->s.p = l->s.liquid.p = l->s.vapour.p = p;
            return l;
        }
        const phasesums l = sums(dl, rl), v = sums(dv, rv);
        const double e1 = l.J - P * tau, e2 = v.J - P * tau, e3 = l.K - v.K;
        const double a13 = l.Jt - P, a23 = v.Jt - P, a33 = l.Kt - v.Kt;
        const double steptau = (e3 - e1 / dl + e2 / dv) / (a33 - a13 / dl + a23 / dv);
        double stepl = (e1 - a13 * steptau) / l.Jd;
        double stepv = (e2 - a23 * steptau) / v.Jd;
        damp(dl, dv, stepl, stepv);
        dl -= stepl;
        dv -= stepv;
        tau -= steptau;
        if (!(dl > dv && dv > 0 && tau > 1)) return std::nullopt;
        const double step =
            std::fmax(std::fmax(std::fabs(stepl / dl), std::fabs(stepv / dv)), std::fabs(steptau / tau));
        last = step <= settled || floor(step, previous);
        previous = step;
    }
    return std::nullopt;
}

}  // namespace steam::iapws95::detail
