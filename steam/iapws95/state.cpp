// Properties of a state from the Helmholtz energy (R6-95(2018), Table 3),
// and the density at given pressure and temperature.
#include <cmath>
#include <limits>

#include "iapws95internal.h"
#include "steam/states.h"

namespace steam::iapws95::detail {

namespace {
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double eps = std::numeric_limits<double>::epsilon();
}

state blank(double p, double t, int region) { return steam::detail::blankstate(p, t, region); }

state fromhelmholtz(double t, double rho, const helmholtz &i, const helmholtz &r) {
    const double delta = rho / rhoc, tau = tc / t, rt = R * t;
    // The combinations of Table 3.
    const double z = 1.0 + delta * r.phid;                                  // p/(rho R T)
    const double dp = 1.0 + 2.0 * delta * r.phid + delta * delta * r.phidd;  // (dp/drho)_T/(R T)
    const double dt = 1.0 + delta * r.phid - delta * tau * r.phidt;         // (dp/dT)_rho/(rho R)
    const double tt = tau * tau * (i.phitt + r.phitt);                      // -cv/R
    const double taut = tau * (i.phit + r.phit);                            // u/(R T)
    state s = blank(rho * rt * z / 1000.0, t, 0);  // rho R T in kJ/m3 is kPa
    s.rho = rho;
    s.v = 1.0 / rho;
    s.u = rt * taut;
    s.h = rt * (taut + z);
    s.s = R * (taut - i.phi - r.phi);
    s.cv = -R * tt;
    s.cp = s.cv + R * dt * dt / dp;
    s.w = std::sqrt(1000.0 * rt * (dp - dt * dt / tt));  // R in J/(kg K)
    s.f = rt * (i.phi + r.phi);
    s.g = s.f + rt * z;
    s.z = z;
    // (dp/drho)_T and (dp/dT)_rho in MPa/(kg/m3) and MPa/K.
    const double dpdrho = rt * dp / 1000.0, dpdt = rho * R * dt / 1000.0;
    s.dpdt = dpdt;
    s.kappat = 1.0 / (rho * dpdrho);
    s.alphav = dpdt * s.kappat;
    s.kappas = rho * s.w * s.w / (1e6 * s.p);
    // (dh/dp)_T = (1 - dt/dp)/rho, m3/kg = kJ/(kg kPa).
    s.deltat = 1000.0 * (1.0 - dt / dp) / rho;
    s.mujt = -s.deltat / s.cp;
    return s;
}

state single(double t, double rho) { return single(t, rho, factorsofdelta(rho / rhoc)); }

state single(double t, double rho, const deltafactors &d) {
    const double tau = tc / t;
    return fromhelmholtz(t, rho, ideal(d.delta, tau), residual(d, tau));
}

state mixture(const saturation &sat, double x) {
    // The slope of the saturation line (Clausius-Clapeyron).
    const state &l = sat.liquid, &g = sat.vapour;
    return steam::detail::mixture(sat, x, (g.s - l.s) / (1000.0 * (g.v - l.v)));
}

isotherm pressure(double t, double rho) { return pressure(t, rho, factorsof(tc / t)); }

isotherm pressure(double t, double rho, const taufactors &f) {
    return pressure(t, rho, factorsofdelta(rho / rhoc), f);
}

isotherm pressure(double t, double rho, const deltafactors &d, const taufactors &f) {
    const double delta = d.delta;
    const helmholtz r = residualdelta(d, f);
    const double rt = R * t / 1000.0;  // MPa per kg/m3
    return {rho * rt * (1.0 + delta * r.phid),
            rt * (1.0 + 2.0 * delta * r.phid + delta * delta * r.phidd)};
}

double density(double p, double t, phase ph, double start) {
    // The ideal gas's density is below the vapour's (the second virial
    // coefficient is negative below the Boyle temperature, about 1500 K).
    // The vapour starts from the density of p = rho R T (1 + B rho) where
    // 4 B rho is above -0.9 (within 0.5 % of the root at 10 MPa and 600 K,
    // 4 B rho = -0.8): above the root or below it, p(rho) is concave there,
    // so that the first step lands below it.
    const double ideal = 1000.0 * p / (R * t);
    double rho = start;
    if (!(rho > 0)) {
        const double b = 4.0 * secondvirial(tc / t) * ideal / rhoc;  // 4 B rho
        if (ph == phase::vapour) rho = b > -0.9 && b < 1.0 ? 2.0 * ideal / (1.0 + std::sqrt(1.0 + b)) : ideal;
        else if (ph == phase::liquid) rho = auxliquid(t);
        else rho = std::fmin(ideal, 1.1 * rhoc);
    }
    // A bracket of the root, where one is known: p(lo) < p < p(hi).
    double lo = 0, hi = std::numeric_limits<double>::infinity();
    bool last = false;
    double before = 0;  // the last Newton step, relative; 0 before the first
    const taufactors along = factorsof(tc / t);
    for (int k = 0; k < 100; ++k) {
        const isotherm q = pressure(t, rho, along);
        const double f = q.p - p;
        if (f == 0) return rho;
        (f < 0 ? lo : hi) = rho;
        double next = rho - f / q.dpdrho;
        if (q.dpdrho > 0 && std::fabs(next - rho) <= 4 * eps * rho) return next;
        const bool newton = q.dpdrho > 0 && next > lo && next < hi;
        if (last) return newton ? next : rho;  // within the rounding of p either way
        if (!newton) {
            // Off the branch, or a step out of the bracket: bisect it, or
            // widen it where it has no upper end yet.
            if (ph != phase::fluid) return nan;
            next = std::isinf(hi) ? 2.0 * rho : 0.5 * (lo + hi);
            if (hi - lo <= 4 * eps * hi) return next;
        }
        // Once Newton's steps shrink quadratically (the one before below
        // 1e-3), the next is about this one times (this/before)^2: where that
        // lies within the last bits, this step ends the iteration; one below
        // settled is followed by one more.
        const double step = std::fabs(next - rho) / rho;
        if (newton && step <= settled && before <= 1e-3 && step * step * step <= eps * before * before) return next;
        last = newton && step <= settled;
        before = newton ? step : 0;
        rho = next;
    }
    return nan;
}

}  // namespace steam::iapws95::detail
