// Viscosity (IAPWS R12-08), thermal conductivity (IAPWS R15-11) and surface
// tension (IAPWS R1-76(2014)) of water and steam, in the forms for
// industrial use with IF97.
#include "steam/if97/transport.h"

#include "steam/if97/if97internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <type_traits>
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

// Two doubles added and multiplied at once (elementary-inl.h's: a packed
// SSE2 operation on x86-64, a pair of scalar ones elsewhere). Each lane is
// IEEE double arithmetic, so each lane's result has the bits of the same
// operations on one double.
using detail::twolanes;

// Entry j of row i of the coefficient table c (a one-dimensional table is
// its row 0); zero outside it.
template <class T>
constexpr double entry(const T &c, std::size_t i, std::size_t j) {
    if constexpr (std::rank_v<T> == 1)
        return i == 0 && j < std::size(c) ? c[j] : 0.0;
    else
        return i < std::size(c) && j < std::size(c[0]) ? c[i][j] : 0.0;
}

// The rows and columns of a coefficient table.
template <class T>
constexpr std::size_t rowsof(const T &c) {
    if constexpr (std::rank_v<T> == 1)
        return 1;
    else
        return std::size(c);
}
template <class T>
constexpr std::size_t columnsof(const T &c) {
    if constexpr (std::rank_v<T> == 1)
        return std::size(c);
    else
        return std::size(c[0]);
}

// The terms of row i of c and d up to the last entry of either that is not
// zero.
template <const auto &c, const auto &d, std::size_t i>
constexpr std::size_t termsof() {
    std::size_t n = std::max(columnsof(c), columnsof(d));
    while (n > 0 && entry(c, i, n - 1) == 0.0 && entry(d, i, n - 1) == 0.0) --n;
    return n;
}

// Horner's steps s = s x + (c[i][j], d[i][j]) for j = k - 1 down to 0, the
// additions where both entries are zero left out. For finite x, s x + 0 is
// s x and 0 x + c is c, so each lane's value is that of Horner's rule on its
// own table alone, every step taken.
template <const auto &c, const auto &d, std::size_t i, std::size_t k>
twolanes hornersteps(twolanes s, twolanes x) {
    if constexpr (k == 0) {
        return s;
    } else {
        s = s * x;
        constexpr double cj = entry(c, i, k - 1), dj = entry(d, i, k - 1);
        if constexpr (cj != 0.0 || dj != 0.0) s = s + twolanes{cj, dj};
        return hornersteps<c, d, i, k - 1>(s, x);
    }
}

// The polynomials of row i of c and of d in b, by Horner's rule from the
// last coefficient of either that is not zero (the zeros above it add
// nothing).
template <const auto &c, const auto &d, std::size_t i>
twolanes row(twolanes b) {
    constexpr std::size_t n = termsof<c, d, i>();
    if constexpr (n == 0)
        return twolanes{0.0, 0.0};
    else
        return hornersteps<c, d, i, n - 1>(twolanes{entry(c, i, n - 1), entry(d, i, n - 1)}, b);
}

// The sum of t's terms in pairs, then those pairs' sums in pairs, and so on.
template <std::size_t n>
twolanes pairwise(const std::array<twolanes, n> &t) {
    if constexpr (n == 1) {
        return t[0];
    } else {
        std::array<twolanes, (n + 1) / 2> pairs;
        for (std::size_t k = 0; k < n / 2; ++k) pairs[k] = t[2 * k] + t[2 * k + 1];
        if constexpr (n % 2 == 1) pairs[n / 2] = t[n - 1];
        return pairwise(pairs);
    }
}

// The sums over i and j of c[i][j] a^i b^j and of d[i][j] a^i b^j, one in
// each lane: the rows' polynomials in b times the powers of a (a^k =
// a^(k/2) a^(k - k/2)), summed in pairs (a one-dimensional c and d: their
// polynomials in b). The powers of a come beside the rows, and the sum
// after the rows is a product and a tree of additions rather than Horner's
// chain in a.
template <const auto &c, const auto &d, std::size_t... i>
twolanes polynomials(twolanes a, twolanes b, std::index_sequence<i...>) {
    constexpr std::size_t ni = sizeof...(i);
    std::array<twolanes, ni> powers;
    for (std::size_t k = 1; k < ni; ++k) powers[k] = k == 1 ? a : powers[k / 2] * powers[k - k / 2];
    const std::array<twolanes, ni> terms = {(i == 0 ? row<c, d, i>(b) : powers[i] * row<c, d, i>(b))...};
    return pairwise(terms);
}
template <const auto &c, const auto &d>
twolanes polynomials(double a, double b) {
    return polynomials<c, d>(twolanes{a, a}, twolanes{b, b}, std::make_index_sequence<std::max(rowsof(c), rowsof(d))>());
}
// The polynomials of the one-dimensional c and d in x.
template <const auto &c, const auto &d>
twolanes polynomials(double x) {
    return polynomials<c, d>(x, x);
}

bool positive(double x) { return x > 0 && x <= std::numeric_limits<double>::max(); }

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
    const twolanes q = twolanes{t, tstar} / twolanes{tstar, t};
    return {q[0], q[1], rho / rhostar, std::sqrt(q[0])};
}

}  // namespace

// ---------------------------------------------------------------------------
// Viscosity, R12-08: mu = mu* mu0 mu1

// R12-08 Table 1: coefficients H_i of mu0, i = 0..3.
constexpr double H[4] = {1.67752, 2.20462, 0.6366564, -0.241605};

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

// ---------------------------------------------------------------------------
// Thermal conductivity, R15-11: lambda = lambda* (lambda0 lambda1 + lambda2)

// R15-11 Table 1: coefficients L_k of lambda0, k = 0..4.
constexpr double L[5] = {2.443221e-3, 1.323095e-2, 6.770357e-3, -3.454586e-3, 4.096266e-4};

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

using factors = transportfactors;

// The factors at r: mu0 = 100 sqrt(tr) / sum H_i/tr^i and lambda0 = sqrt(tr)
// / sum L_k/tr^k, and the exponents xmu = rhor sum H_ij (1/tr - 1)^i (rhor -
// 1)^j and xlambda the same of L_ij: each pair of sums computed together, a
// lane each.
factors factorsof(const reduced &r) {
    const twolanes zero = twolanes{100.0 * r.sqrttr, r.sqrttr} / polynomials<H, L>(r.inv);
    const twolanes x = twolanes{r.rhor, r.rhor} * polynomials<Hij, Lij>(r.inv - 1.0, r.rhor - 1.0);
    return {zero[0], zero[1], x[0], x[1]};
}

}  // namespace

transportfactors transportfactorsof(double rho, double t) { return factorsof(reducedof(rho, t)); }

double viscosity(const transportfactors &f) { return mustar * f.mu0 * std::exp(f.xmu); }

double viscosity0(double t) { return factorsof(reducedof(0.0, t)).mu0; }
double viscosity1(double rho, double t) { return std::exp(factorsof(reducedof(rho, t)).xmu); }
double viscosity(double rho, double t) { return viscosity(factorsof(reducedof(rho, t))); }

double conductivity0(double t) { return factorsof(reducedof(0.0, t)).lambda0; }
double conductivity1(double rho, double t) { return std::exp(factorsof(reducedof(rho, t)).xlambda); }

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

// y, or 0 below ymin.
double abovecut(double y) { return y < ymin ? 0.0 : y; }

// y = qD xi of the critical enhancement at the reduced inv = 1/tr and rhor,
// with the state's isothermal compressibility kappat, 1/MPa, and 1/zeta at
// the reference temperature zetarefinv; 0 where lambda2 is zero.
double enhancementy(double inv, double rhor, double kappat, double zetarefinv) {
    // zeta = (d rhor / d pr)_T at t; Delta chi = rhor (zeta - zetaref TR/tr)
    // = rhor excess zetaref with excess = zeta zetarefinv - TR/tr, which is
    // not positive (no enhancement) where zeta zetarefinv <= TR/tr: most
    // states, told without a division. Delta chi / Gamma0 takes one.
    const double zeta = pstar * rhor * kappat;
    const double excess = zeta * zetarefinv - TR * inv;
    if (zetarefinv > 0 && !(excess > 0)) return 0.0;
    const double chi = rhor * excess / (Gamma0 * zetarefinv);
    if (!(chi > 0)) return 0.0;
    return abovecut(qD * xi0 * std::pow(chi, nu / gamma));
}

// lambda2 at y (from enhancementy), the reduced tr and rhor, the rest as for
// conductivity2 below.
double enhancement(double y, double tr, double rhor, double cp, double cv, double mu) {
    if (y == 0.0) return 0.0;
    const double kappainv = cv / cp;
    // Z = 2/(pi y) (((1 - 1/kappa) arctan y + y/kappa) - (1 - exp(-1/(1/y
    // + y^2/(3 rhor^2))))), the exponent's fraction as 3 rhor^2 y / (3
    // rhor^2 + y^3), its quotients in one division with lambda2's.
    const double r3 = 3.0 * rhor * rhor;
    const double brackets = ((1.0 - kappainv) * std::atan(y) + kappainv * y) -
                            (1.0 - std::exp(-r3 * y / (r3 + y * y * y)));
    return (2.0 / std::numbers::pi * Lambda * mustar / rgas) * rhor * cp * tr * brackets / (y * mu);
}

double enhancement(const reduced &r, double cp, double cv, double kappat, double mu, double zetarefinv) {
    return enhancement(enhancementy(r.inv, r.rhor, kappat, zetarefinv), r.tr, r.rhor, cp, cv, mu);
}

// The conductivity, W/(m K), at r with its factors f and y from
// enhancementy, the rest as for conductivity2 below.
double conductivity(const reduced &r, const factors &f, double y, double cp, double cv, double mu) {
    return lambdastar * (f.lambda0 * std::exp(f.xlambda) + enhancement(y, r.tr, r.rhor, cp, cv, mu));
}

}  // namespace

double conductivity2(double rho, double t, double cp, double cv, double kappat, double mu) {
    const reduced r = reducedof(rho, t);
    return enhancement(r, cp, cv, kappat, mu, inversezetaref(r.rhor));
}

double conductivity2xi(double rho, double t, double cp, double cv, double mu, double xi) {
    const reduced r = reducedof(rho, t);
    return enhancement(abovecut(qD * xi), r.tr, r.rhor, cp, cv, mu);
}

double conductivity(double rho, double t, double cp, double cv, double kappat, double mu) {
    const reduced r = reducedof(rho, t);
    return conductivity(r, factorsof(r), enhancementy(r.inv, r.rhor, kappat, inversezetaref(r.rhor)), cp, cv, mu);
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
    double mu = nan, kinematic = nan, k = nan, alpha = nan, pr = nan;
    const bool twophase = s.region == 4 && s.x > 0 && s.x < 1;
    if (!twophase && positive(s.rho) && viscositycovers(s.p, s.t)) {
        const reduced r = reducedof(s.rho, s.t);
        const bool conducts = conductivitycovers(s.p, s.t) && positive(s.cp) && positive(s.cv) &&
                              positive(s.kappat);
        // The enhancement's power first, the longest chain where it applies.
        const double y = conducts ? enhancementy(r.inv, r.rhor, s.kappat, inversezetaref(r.rhor)) : 0.0;
        const factors f = factorsof(r);
        mu = viscosity(f);
        kinematic = mu / s.rho;
        if (conducts) {
            k = conductivity(r, f, y, s.cp, s.cv, mu);
            const twolanes q = twolanes{k, mu * s.cp * jperkj} / twolanes{s.rho * s.cp * jperkj, k};
            alpha = q[0];
            pr = q[1];
        }
    }
    s.mu = mu;
    s.nu = kinematic;
    s.k = k;
    s.alpha = alpha;
    s.pr = pr;
    s.transport = std::isfinite(mu) && std::isfinite(kinematic) && std::isfinite(k) && std::isfinite(alpha) &&
                  std::isfinite(pr);
}

void filltransport(saturation &s) {
    filltransport(s.liquid);
    filltransport(s.vapour);
    s.sigma = surfacetension(s.t);
}

}  // namespace steam::if97
