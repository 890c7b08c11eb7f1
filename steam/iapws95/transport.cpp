// Transport properties of IAPWS-95 states in the releases' forms for general
// and scientific use: viscosity IAPWS R12-08 with its critical factor mu2,
// thermal conductivity IAPWS R15-11 with its critical enhancement from this
// model's (drho/dp)_T at the state and at the reference temperature; the
// dilute-gas and finite-density factors and the surface tension (IAPWS
// R1-76(2014)) are those the IF97 model uses. The dielectric constant is
// IAPWS R8-97.
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include <steam/dielectric.h>

#include "iapws95internal.h"
#include "steam/if97/transport.h"

namespace steam::iapws95::detail {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The releases' ranges: up to each pressure, the highest temperature, from
// the melting curve (R12-08 section 3.1, R15-11 section 3.1).
struct bound {
    double p, t;  // MPa, K
};
constexpr bound viscosityrange[] = {{300.0, 1173.15}, {350.0, 873.15}, {500.0, 433.15}, {1000.0, 373.15}};
constexpr bound conductivityrange[] = {
    {100.0, 1173.15}, {250.0, 874.0}, {687.0, 573.0}, {785.0, 403.0}, {1000.0, 348.0}};

template <std::size_t n>
bool covers(const bound (&r)[n], double p, double t) {
    for (const bound &b : r)
        if (p <= b.p) return p > 0 && t <= b.t;
    return false;
}

// R12-08 Table 3 and R15-11 Table 3: constants of the critical enhancement,
// lengths in nm.
constexpr double xmu = 0.068;
constexpr double qC = 1.0 / 1.9;
constexpr double qD = 1.0 / 1.1;
constexpr double nu = 0.630;
constexpr double gamma = 1.239;
constexpr double xi0 = 0.13;
constexpr double Gamma0 = 0.06;
constexpr double TR = 1.5;
// Below this correlation length mu2 takes the release's series form, Eq. (17).
constexpr double xi1 = 0.3817016416;

const taufactors &referenceisotherm() {
    static const taufactors reference = factorsof(tc / (TR * tc));
    return reference;
}

// (drho/dp)_T, kg/(m3 MPa), at the reference temperature TR tc.
double drhodpreference(double rho, const deltafactors &d) {
    return 1.0 / pressure(TR * tc, rho, d, referenceisotherm()).dpdrho;
}

// Where (drho/dp)_T at the state is below this fraction of TR/tr times its
// value at the reference temperature, as a bound of the reference tells,
// Delta chi is negative beyond any rounding: xi is zero, and the reference
// itself is not needed.
constexpr double belowreference = 1.0 - 1e-6;

// R12-08 Eqs. (20) and (21): the correlation length xi, nm, at density rho,
// kg/m3, temperature t, K, with (drho/dp)_T there and at the reference
// temperature, kg/(m3 MPa); 0 where Delta chi is not positive. R15-11 defines
// the conductivity's the same way with the same constants, so that one
// serves both.
double correlationlength(double rho, double t, double drhodp, double drhodpref) {
    const double rhor = rho / rhoc, tr = t / tc;
    const double dchi = std::fmax(0.0, rhor * pc / rhoc * (drhodp - drhodpref * TR / tr));
    return dchi == 0 ? 0.0 : xi0 * std::pow(dchi / Gamma0, nu / gamma);
}

// R12-08 Eqs. (14) to (19): the critical factor mu2 at the correlation
// length xi, nm.
double viscosity2(double xi) {
    if (xi == 0) return 1.0;  // Y is zero
    double Y;
    const double c = qC * xi, d = qD * xi;
    if (xi <= xi1) {
        const double d2 = d * d;
        Y = 0.2 * c * (d2 * d2 * d) * (1.0 - c + c * c - 765.0 / 504.0 * d2);
    } else {
        const double psiD = std::acos(1.0 / std::sqrt(1.0 + d * d));
        const double w = std::sqrt(std::fabs((c - 1.0) / (c + 1.0))) * std::tan(psiD / 2.0);
        const double L = c > 1.0 ? std::log((1.0 + w) / (1.0 - w)) : 2.0 * std::atan(std::fabs(w));
        Y = std::sin(3.0 * psiD) / 12.0 - std::sin(2.0 * psiD) / (4.0 * c) +
            (1.0 - 1.25 * c * c) * std::sin(psiD) / (c * c) -
            ((1.0 - 1.5 * c * c) * psiD - std::pow(std::fabs(c * c - 1.0), 1.5) * L) / (c * c * c);
    }
    return std::exp(xmu * Y);
}

bool positive(double x) { return std::isfinite(x) && x > 0; }

// The fields of fillextras, with the residual part's factors in delta at
// the state's density where the caller has them (else computed here, where
// the conductivity needs them).
void extras(state &s, const deltafactors *d) {
    s.mu = s.nu = s.k = s.alpha = s.pr = nan;
    s.transport = false;
    if (s.region == 4 && s.x > 0 && s.x < 1) return;
    s.epsilon = dielectric(s.rho, s.t);
    constexpr double jperkj = 1e3;
    if (positive(s.rho) && positive(s.kappat) && covers(viscosityrange, s.p, s.t)) {
        const double drhodp = s.rho * s.kappat;
        // The reference's slope is at most the bound, so its (drho/dp)_T at
        // least the bound's inverse.
        const bool negative = drhodp * referencebound(s.rho) <= belowreference * TR / (s.t / tc);
        const double xi = negative ? 0.0
                                   : correlationlength(s.rho, s.t, drhodp,
                                                       drhodpreference(s.rho, d ? *d : factorsofdelta(s.rho / rhoc)));
        const if97::transportfactors f = if97::transportfactorsof(s.rho, s.t);
        s.mu = if97::viscosity(f) * viscosity2(xi);
        s.nu = s.mu / s.rho;
        if (covers(conductivityrange, s.p, s.t) && positive(s.cp) && positive(s.cv)) {
            s.k = 1e-3 * (f.lambda0 * std::exp(f.xlambda) + if97::conductivity2xi(s.rho, s.t, s.cp, s.cv, s.mu, xi));
            s.alpha = s.k / (s.rho * s.cp * jperkj);
            s.pr = s.mu * s.cp * jperkj / s.k;
        }
    }
    s.transport = std::isfinite(s.mu) && std::isfinite(s.nu) && std::isfinite(s.k) &&
                  std::isfinite(s.alpha) && std::isfinite(s.pr);
}

}  // namespace

double referencebound(double rho) {
    // (dp/drho)_T along the reference isotherm falls from the ideal gas's to
    // one minimum near delta = 0.65 and rises beyond it, so that on each
    // interval between two nodes it is largest at one of the two; the
    // bound is that, 1e-3 above. Beyond the last node there is none.
    constexpr int pernode = 16;       // nodes per unit of delta
    constexpr int nodes = 5 * pernode;  // delta 0 to 5
    static const std::array<double, nodes> bounds = [] {
        std::array<double, nodes + 1> slope;
        for (int k = 0; k <= nodes; ++k) {
            // The first node a little above zero density, where the
            // residual part's delta-derivatives are divided by delta.
            const double delta = k == 0 ? 1e-9 : static_cast<double>(k) / pernode;
            slope[k] = pressure(TR * tc, delta * rhoc, factorsofdelta(delta), referenceisotherm()).dpdrho;
        }
        std::array<double, nodes> b;
        for (int k = 0; k < nodes; ++k) b[k] = (1.0 + 1e-3) * std::fmax(slope[k], slope[k + 1]);
        return b;
    }();
    const double at = rho / rhoc * pernode;
    if (!(at >= 0 && at < nodes)) return std::numeric_limits<double>::infinity();
    return bounds[static_cast<std::size_t>(at)];
}

void fillextras(state &s) { extras(s, nullptr); }

void fillextras(state &s, const deltafactors &d) { extras(s, &d); }

void fillextras(solvedline &line) {
    fillextras(line.s.liquid, line.liquid);
    fillextras(line.s.vapour, line.vapour);
    line.s.sigma = if97::surfacetension(line.s.t);
}

}  // namespace steam::iapws95::detail
