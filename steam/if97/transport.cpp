// Viscosity (IAPWS R12-08), thermal conductivity (IAPWS R15-11) and surface
// tension (IAPWS R1-76(2014)) of water and steam, in the forms for
// industrial use with IF97.
#include "steam/if97/transport.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>

namespace steam::if97 {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Reducing constants of R12-08 and R15-11.
constexpr double tstar = 647.096;  // K, the critical temperature
constexpr double rhostar = 322.0;  // kg/m3, the critical density
constexpr double pstar = 22.064;   // MPa, the critical pressure
constexpr double mustar = 1e-6;    // Pa s
constexpr double lambdastar = 1e-3;  // W/(m K)
// Specific gas constant of R15-11, kJ/(kg K).
constexpr double rgas = 0.46151805;
// J per kJ: the heat capacities come in kJ/(kg K).
constexpr double jperkj = 1e3;

// c[0] + c[1] x + ... + c[n-1] x^(n-1), by Horner's rule.
template <std::size_t n>
double polynomial(const double (&c)[n], double x) {
    double s = c[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) s = s * x + c[i];
    return s;
}

// The number of coefficients of row i of c up to its last that is not zero.
template <const auto &c, std::size_t i>
constexpr std::size_t termsof() {
    std::size_t n = std::size(c[i]);
    while (n > 0 && c[i][n - 1] == 0.0) --n;
    return n;
}

// Horner's steps s = s x + c[i][j] for j = k - 1 down to 0, the additions of
// the coefficients that are zero left out: s x + 0 is s x for finite x, so
// the value is that of every step taken.
template <const auto &c, std::size_t i, std::size_t k>
double hornersteps(double s, double x) {
    if constexpr (k == 0) {
        return s;
    } else {
        s = s * x;
        if constexpr (c[i][k - 1] != 0.0) s = s + c[i][k - 1];
        return hornersteps<c, i, k - 1>(s, x);
    }
}

// The polynomial of row i of c in b, by Horner's rule from its last
// coefficient that is not zero (the zeros above it add nothing).
template <const auto &c, std::size_t i>
double row(double b) {
    constexpr std::size_t n = termsof<c, i>();
    if constexpr (n == 0)
        return 0.0;
    else
        return hornersteps<c, i, n - 1>(c[i][n - 1], b);
}

// sum over i and j of c[i][j] a^i b^j, by Horner's rule in a over the rows'
// polynomials in b.
template <const auto &c, std::size_t... i>
double polynomial2(double a, double b, std::index_sequence<i...>) {
    constexpr std::size_t ni = sizeof...(i);
    const double rows[ni] = {row<c, i>(b)...};
    double s = rows[ni - 1];
    for (std::size_t k = ni - 1; k-- > 0;) s = s * a + rows[k];
    return s;
}
template <const auto &c>
double polynomial2(double a, double b) {
    return polynomial2<c>(a, b, std::make_index_sequence<std::size(c)>());
}

bool positive(double x) { return std::isfinite(x) && x > 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Ranges

bool viscositycovers(double p, double t) {
    return p > 0 && p <= viscosity_pmax && t >= transport_tmin && t <= viscosity_tmax;
}

bool conductivitycovers(double p, double t) {
    return p > 0 && p <= conductivity_pmax && t >= transport_tmin && t <= conductivity_tmax;
}

bool surfacetensioncovers(double t) {
    return t >= surfacetension_tmin && t <= surfacetension_tmax;
}

// ---------------------------------------------------------------------------
// What the viscosity and the conductivity share

namespace {

// The reduced temperature tr = T/T* and density rhor = rho/rho* of both
// releases, 1/tr and the square root of tr, which their factors share.
struct reduced {
    double tr, inv, rhor, sqrttr;
};

reduced reducedof(double rho, double t) {
    const double tr = t / tstar;
    return {tr, tstar / t, rho / rhostar, std::sqrt(tr)};
}

}  // namespace

// ---------------------------------------------------------------------------
// Viscosity, R12-08

// R12-08 Table 1: coefficients H_i of mu0, i = 0..3.
constexpr double H[4] = {1.67752, 2.20462, 0.6366564, -0.241605};

namespace {
double viscosity0(const reduced &r) { return 100.0 * r.sqrttr / polynomial(H, r.inv); }
}  // namespace

double viscosity0(double t) { return viscosity0(reducedof(0.0, t)); }

// R12-08 Table 2: coefficients H_ij of mu1, i = 0..5 (rows), j = 0..6
// (columns); the entries the table leaves blank are zero.
constexpr double Hij[6][7] = {
    {5.20094e-1, 2.22531e-1, -2.81378e-1, 1.61913e-1, -3.25372e-2, 0.0, 0.0},
    {8.50895e-2, 9.99115e-1, -9.06851e-1, 2.57399e-1, 0.0, 0.0, 0.0},
    {-1.08374, 1.88797, -7.72479e-1, 0.0, 0.0, 0.0, 0.0},
    {-2.89555e-1, 1.26613, -4.89837e-1, 0.0, 6.98452e-2, 0.0, -4.35673e-3},
    {0.0, 0.0, -2.57040e-1, 0.0, 0.0, 8.72102e-3, 0.0},
    {0.0, 1.20573e-1, 0.0, 0.0, 0.0, 0.0, -5.93264e-4},
};

namespace {
double viscosity1(const reduced &r) { return std::exp(r.rhor * polynomial2<Hij>(r.inv - 1.0, r.rhor - 1.0)); }
double viscosity(const reduced &r) { return mustar * viscosity0(r) * viscosity1(r); }
}  // namespace

double viscosity1(double rho, double t) { return viscosity1(reducedof(rho, t)); }
double viscosity(double rho, double t) { return viscosity(reducedof(rho, t)); }

// ---------------------------------------------------------------------------
// Thermal conductivity, R15-11

// R15-11 Table 1: coefficients L_k of lambda0, k = 0..4.
constexpr double L[5] = {2.443221e-3, 1.323095e-2, 6.770357e-3, -3.454586e-3, 4.096266e-4};

namespace {
double conductivity0(const reduced &r) { return r.sqrttr / polynomial(L, r.inv); }
}  // namespace

double conductivity0(double t) { return conductivity0(reducedof(0.0, t)); }

// R15-11 Table 2: coefficients L_ij of lambda1, i = 0..4 (rows), j = 0..5
// (columns).
constexpr double Lij[5][6] = {
    {1.60397357, -0.646013523, 0.111443906, 0.102997357, -0.0504123634, 0.00609859258},
    {2.33771842, -2.78843778, 1.53616167, -0.463045512, 0.0832827019, -0.00719201245},
    {2.19650529, -4.54580785, 3.55777244, -1.40944978, 0.275418278, -0.0205938816},
    {-1.21051378, 1.60812989, -0.621178141, 0.0716373224, 0.0, 0.0},
    {-2.7203370, 4.57586331, -3.18369245, 1.1168348, -0.19268305, 0.012913842},
};

namespace {
double conductivity1(const reduced &r) { return std::exp(r.rhor * polynomial2<Lij>(r.inv - 1.0, r.rhor - 1.0)); }
}  // namespace

double conductivity1(double rho, double t) { return conductivity1(reducedof(rho, t)); }

// R15-11 Table 6: coefficients A_ij of 1/zeta(T_R, rho) for industrial use,
// i = 0..5 (rows), j = 0..4 (columns), column j used for reduced densities up
// to Aijrho[j] (the last column above Aijrho[3]).
constexpr double Aij[6][5] = {
    {6.53786807199516, 6.52717759281799, 5.35500529896124, 1.55225959906681, 1.11999926419994},
    {-5.61149954923348, -6.30816983387575, -3.96415689925446, 0.464621290821181, 0.595748562571649},
    {3.39624167361325, 8.08379285492595, 8.91990208918795, 8.93237374861479, 9.88952565078920},
    {-2.27492629730878, -9.82240510197603, -12.0338729505790, -11.0321960061126, -10.3255051147040},
    {10.2631854662709, 12.1358413791395, 9.19494865194302, 6.16780999933360, 4.66861294457414},
    {1.97815050331519, -5.54349664571295, -2.16866274479712, -0.965458722086812, -0.503243546373828},
};
constexpr double Aijrho[4] = {0.310559006, 0.776397516, 1.242236025, 1.863354037};

namespace {
// 1/zeta at the reference temperature, zeta = (d rhor / d pr)_T, at the
// reduced density rhor: the release's polynomial.
double inversezetaref(double rhor) {
    std::size_t j = 0;
    while (j < std::size(Aijrho) && rhor > Aijrho[j]) ++j;
    double s = Aij[5][j];
    for (std::size_t i = 5; i-- > 0;) s = s * rhor + Aij[i][j];
    return s;
}
}  // namespace

double drhodpreference(double rho) { return rhostar / pstar / inversezetaref(rho / rhostar); }

// R15-11 Table 3: constants of the critical enhancement.
constexpr double Lambda = 177.8514;
constexpr double qD = 1.0 / 0.40;  // 1/nm
constexpr double nu = 0.630;
constexpr double gamma = 1.239;
constexpr double xi0 = 0.13;  // nm
constexpr double Gamma0 = 0.06;
constexpr double TR = 1.5;  // reduced reference temperature
// Below this y, Z(y) is taken as zero (the release's bound against the
// cancellation in Z).
constexpr double ymin = 1.2e-7;

namespace {

// lambda2 at the reduced tr = 1/inv and rhor, with 1/zeta at the reference
// temperature zetarefinv, the rest as for conductivity2 below.
double enhancement(double tr, double inv, double rhor, double cp, double cv, double kappat, double mu,
                   double zetarefinv) {
    // zeta = (d rhor / d pr)_T at t; Delta chi = rhor (zeta - zetaref TR/tr),
    // which is not positive (no enhancement) where zeta zetarefinv <= TR/tr:
    // most states, told without a division.
    const double zeta = pstar * rhor * kappat;
    if (zetarefinv > 0 && !(zeta * zetarefinv > TR * inv)) return 0.0;
    const double dchi = rhor * (zeta - TR * inv / zetarefinv);
    if (!(dchi > 0)) return 0.0;
    const double y = qD * xi0 * std::pow(dchi / Gamma0, nu / gamma);
    if (y < ymin) return 0.0;
    const double kappainv = cv / cp;
    // Z = 2/(pi y) (((1 - 1/kappa) arctan y + y/kappa) - (1 - exp(-1/(1/y
    // + y^2/(3 rhor^2))))), the exponent's fraction as 3 rhor^2 y / (3
    // rhor^2 + y^3), its quotients in one division with lambda2's.
    const double r3 = 3.0 * rhor * rhor;
    const double brackets = ((1.0 - kappainv) * std::atan(y) + kappainv * y) -
                            (1.0 - std::exp(-r3 * y / (r3 + y * y * y)));
    return (2.0 / std::numbers::pi * Lambda * mustar / rgas) * rhor * cp * tr * brackets / (y * mu);
}

// lambda0 lambda1 + lambda2 of the shared powers r.
double conductivity(const reduced &r, double cp, double cv, double kappat, double mu) {
    return conductivity0(r) * conductivity1(r) +
           enhancement(r.tr, r.inv, r.rhor, cp, cv, kappat, mu, inversezetaref(r.rhor));
}

}  // namespace

double conductivity2(double rho, double t, double cp, double cv, double kappat, double mu) {
    const reduced r = reducedof(rho, t);
    return enhancement(r.tr, r.inv, r.rhor, cp, cv, kappat, mu, inversezetaref(r.rhor));
}

double conductivity2(double rho, double t, double cp, double cv, double kappat, double mu,
                     double drhodpref) {
    const reduced r = reducedof(rho, t);
    return enhancement(r.tr, r.inv, r.rhor, cp, cv, kappat, mu, rhostar / pstar / drhodpref);
}

double conductivity(double rho, double t, double cp, double cv, double kappat, double mu) {
    return lambdastar * conductivity(reducedof(rho, t), cp, cv, kappat, mu);
}

// ---------------------------------------------------------------------------
// Surface tension, R1-76(2014)

// R1-76(2014), Eq. (1): sigma = B tau^mu (1 + b tau), tau = 1 - T/Tc.
constexpr double sigmaB = 235.8e-3;  // N/m
constexpr double sigmab = -0.625;
constexpr double sigmamu = 1.256;

double surfacetension(double t) {
    if (!surfacetensioncovers(t)) return nan;
    const double tau = 1.0 - t / tstar;
    return sigmaB * std::pow(tau, sigmamu) * (1.0 + sigmab * tau);
}

// ---------------------------------------------------------------------------
// The transport fields of states

void filltransport(state &s) {
    s.mu = s.nu = s.k = s.alpha = s.pr = nan;
    const bool twophase = s.region == 4 && s.x > 0 && s.x < 1;
    if (!twophase && positive(s.rho) && viscositycovers(s.p, s.t)) {
        const reduced r = reducedof(s.rho, s.t);
        s.mu = viscosity(r);
        s.nu = s.mu / s.rho;
        if (conductivitycovers(s.p, s.t) && positive(s.cp) && positive(s.cv) &&
            positive(s.kappat)) {
            s.k = lambdastar * conductivity(r, s.cp, s.cv, s.kappat, s.mu);
            s.alpha = s.k / (s.rho * s.cp * jperkj);
            s.pr = s.mu * s.cp * jperkj / s.k;
        }
    }
    s.transport = std::isfinite(s.mu) && std::isfinite(s.nu) && std::isfinite(s.k) &&
                  std::isfinite(s.alpha) && std::isfinite(s.pr);
}

void filltransport(saturation &s) {
    filltransport(s.liquid);
    filltransport(s.vapour);
    s.sigma = surfacetension(s.t);
}

}  // namespace steam::if97
