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
#include <cmath>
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

// The two saturated states at t from their densities and the residual
// part at each.
saturation line(double t, double rhol, double rhov, const helmholtz &rl, const helmholtz &rv) {
    saturation s;
    s.t = t;
    // The two phases share the ideal-gas part's terms in tau.
    const helmholtz i = idealtau(tc / t);
    s.liquid = fromhelmholtz(t, rhol, ideal(rhol / rhoc, i), rl);
    s.vapour = fromhelmholtz(t, rhov, ideal(rhov / rhoc, i), rv);
    // The vapour's pressure: the liquid's carries the rounding of its density
    // times its steep (dp/drho)_T, 1e-8 of the pressure at the triple point.
    s.p = s.vapour.p;
    s.liquid.p = s.p;
    s.liquid.region = s.vapour.region = 4;
    s.liquid.x = 0;
    s.vapour.x = 1;
    s.sigma = std::numeric_limits<double>::quiet_NaN();
    return s;
}
saturation line(double t, double rhol, double rhov) {
    const double tau = tc / t;
    return line(t, rhol, rhov, residual(rhol / rhoc, tau), residual(rhov / rhoc, tau));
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

saturation critical() {
    saturation s = line(tc, rhoc, rhoc);
    s.p = s.liquid.p = s.vapour.p = pc;
    return s;
}

}  // namespace

std::optional<saturation> saturated(double t) {
    if (t >= tc - tnear) return critical();
    const double tau = tc / t;
    const auxsaturation a = auxdensities(t);
    double dl = a.rhol / rhoc, dv = a.rhov / rhoc;
    double previous = 1;
    for (int k = 0; k < 50; ++k) {
        const phasesums l = sums(dl, residualdelta(dl, tau)), v = sums(dv, residualdelta(dv, tau));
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

std::optional<saturation> saturatedp(double p) { return saturatedp(p, auxtemperature(p)); }

std::optional<saturation> saturatedp(double p, double t) {
    if (!(t < tc - tnear)) return critical();
    // Newton's method on delta', delta'' and tau: J = P tau for both phases
    // (P = p/(rhoc R tc)) and K' = K''. Every step needs the residual part
    // with its tau-derivatives, and the one after a settled step serves
    // the states.
    const double P = 1000.0 * p / (rhoc * R * tc);
    const auxsaturation a = auxdensities(t);
    double dl = a.rhol / rhoc, dv = a.rhov / rhoc, tau = tc / t;
    bool last = false;
    double previous = 1;
    for (int k = 0; k < 50; ++k) {
        const helmholtz rl = residual(dl, tau), rv = residual(dv, tau);
        if (last) {
            saturation s = line(tc / tau, dl * rhoc, dv * rhoc, rl, rv);
            s.p = s.liquid.p = s.vapour.p = p;
            return s;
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
