// The dimensionless Helmholtz energy of IAPWS-95 (IAPWS R6-95(2018)),
// phi = f/(RT) = phi0(delta, tau) + phir(delta, tau), with its derivatives.
//
// Each sum is taken in the scaled form: the terms of delta dphi/ddelta,
// delta^2 d2phi/ddelta2, tau dphi/dtau and so on are each term of phi times
// a factor, so that one power product per term serves every derivative;
// the derivatives are divided by delta and tau once at the end.
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>

#include "iapws95internal.h"

namespace steam::iapws95::detail {

namespace {

// ---------------------------------------------------------------------------
// The ideal-gas part, R6-95(2018) Eq. (5) and Table 1:
//   phi0 = ln delta + n0[1] + n0[2] tau + n0[3] ln tau
//          + sum_{i=4..8} n0[i] ln(1 - exp(-gamma0[i] tau))
// (index 0 unused, so that the indices are the release's).

constexpr double n0[9] = {0.0,         -8.3204464837497, 6.6832105275932, 3.00632, 0.012436,
                          0.97315,     1.27950,          0.96956,         0.24873};
constexpr double gamma0[9] = {0.0,        0.0,        0.0,        0.0,       1.28728967,
                              3.53734222, 7.74073708, 9.24437796, 27.5075105};

// ---------------------------------------------------------------------------
// The residual part, R6-95(2018) Eq. (6) and Table 2. Terms 1 to 7:
//   n delta^d tau^t
// terms 8 to 51:
//   n delta^d tau^t exp(-delta^c)
// terms 52 to 54:
//   n delta^d tau^t exp(-alpha (delta - epsilon)^2 - beta (tau - gamma)^2)
// terms 55 and 56:
//   n Delta^b delta psi, with
//   theta = (1 - tau) + A ((delta - 1)^2)^(1/(2 beta))
//   Delta = theta^2 + B ((delta - 1)^2)^a
//   psi = exp(-C (delta - 1)^2 - D (tau - 1)^2)
// Each group's table lists its terms in the release's order.

// Terms 1 to 7; t is a multiple of 1/8.
constexpr int d1[7] = {1, 1, 1, 2, 2, 3, 4};
constexpr double t1[7] = {-0.5, 0.875, 1.0, 0.5, 0.75, 0.375, 1.0};
constexpr double n1[7] = {0.12533547935523e-1, 0.78957634722828e1,  -0.87803203303561e1,
                          0.31802509345418,    -0.26145533859358,   -0.78199751687981e-2,
                          0.88089493102134e-2};

// Terms 8 to 51; t is an integer.
constexpr int c2[44] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2,
                        2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 6, 6, 6, 6};
constexpr int d2[44] = {1, 1, 1, 2, 2, 3, 4, 4, 5, 7, 9, 10, 11, 13, 15, 1, 2, 2, 2, 3, 4, 4,
                        4, 5, 6, 6, 7, 9, 9, 9, 9, 9, 10, 10, 12, 3, 4, 4, 5, 14, 3, 6, 6, 6};
constexpr int t2[44] = {4,  6,  12, 1, 5, 4,  2, 13, 9, 3,  4,  11, 4,  13, 1,
                        7,  1,  9,  10, 10, 3, 7, 10, 10, 6, 10, 10, 1,  2,  3,
                        4,  8,  6,  9, 8,  16, 22, 23, 23, 10, 50, 44, 46, 50};
constexpr double n2[44] = {
    -0.66856572307965,    0.20433810950965,     -0.66212605039687e-4, -0.19232721156002,
    -0.25709043003438,    0.16074868486251,     -0.40092828925807e-1, 0.39343422603254e-6,
    -0.75941377088144e-5, 0.56250979351888e-3,  -0.15608652257135e-4, 0.11537996422951e-8,
    0.36582165144204e-6,  -0.13251180074668e-11, -0.62639586912454e-9, -0.10793600908932,
    0.17611491008752e-1,  0.22132295167546,     -0.40247669763528,    0.58083399985759,
    0.49969146990806e-2,  -0.31358700712549e-1, -0.74315929710341,    0.47807329915480,
    0.20527940895948e-1,  -0.13636435110343,    0.14180634400617e-1,  0.83326504880713e-2,
    -0.29052336009585e-1, 0.38615085574206e-1,  -0.20393486513704e-1, -0.16554050063734e-2,
    0.19955571979541e-2,  0.15870308324157e-3,  -0.16388568342530e-4, 0.43613615723811e-1,
    0.34994005463765e-1,  -0.76788197844621e-1, 0.22446277332006e-1,  -0.62689710414685e-4,
    -0.55711118565645e-9, -0.19905718354408,    0.31777497330738,     -0.11841182425981};

// Terms 52 to 54, the Gaussian bell-shaped terms.
constexpr int d3[3] = {3, 3, 3};
constexpr int t3[3] = {0, 1, 4};
constexpr double n3[3] = {-0.31306260323435e2, 0.31546140237781e2, -0.25213154341695e4};
constexpr double alpha3[3] = {20.0, 20.0, 20.0};
constexpr double beta3[3] = {150.0, 150.0, 250.0};
constexpr double gamma3[3] = {1.21, 1.21, 1.25};
constexpr double epsilon3[3] = {1.0, 1.0, 1.0};

// Terms 55 and 56, the non-analytic terms.
constexpr double a4[2] = {3.5, 3.5};
constexpr double b4[2] = {0.85, 0.95};
constexpr double B4[2] = {0.2, 0.2};
constexpr double n4[2] = {-0.14874640856724, 0.31806110878444};
constexpr double C4[2] = {28.0, 32.0};
constexpr double D4[2] = {700.0, 800.0};
constexpr double A4[2] = {0.32, 0.32};
constexpr double beta4[2] = {0.3, 0.3};

// The exponents of the tables, checked against the powers built below.
constexpr int dhi = 15, thi = 50;
constexpr bool within(const int (&k)[44], int hi) {
    for (int v : k)
        if (v < 0 || v > hi) return false;
    return true;
}
static_assert(within(d2, dhi) && within(t2, thi));
// Terms 1 to 7: t in eighths, from -4/8 to 8/8.
constexpr int eighth(double t) { return static_cast<int>(t * 8.0); }
constexpr bool ineighths() {
    for (double t : t1)
        if (eighth(t) != t * 8.0 || eighth(t) < -4 || eighth(t) > 8) return false;
    return true;
}
static_assert(ineighths());
// Terms 8 to 51 in runs of equal c, one exp(-delta^c) for each run.
constexpr bool ascending() {
    for (std::size_t i = 1; i < std::size(c2); ++i)
        if (c2[i] < c2[i - 1]) return false;
    return true;
}
static_assert(ascending());
// The non-analytic terms share theta and Delta, and with them the powers
// of (delta - 1)^2 and Delta: x^(1/(2 beta) - 1) = x^(2/3) and x^(a - 1) =
// x^2.5 = x^2 |delta - 1|.
static_assert(A4[0] == A4[1] && B4[0] == B4[1] && a4[0] == a4[1] && beta4[0] == beta4[1]);
static_assert(a4[0] == 3.5 && beta4[0] == 0.3);

// Above this exponent a Gaussian or non-analytic term is left out: its
// factor exp(-exponent) is below 1e-35, and the term with every derivative
// (their factors reach 1e8, its coefficients 3e3) below 1e-23, under the
// rounding of the sums it would join.
constexpr double negligible = 80.0;
// exp(-x) is below the least normal double, 2.2e-308, from here.
constexpr double underflow = 708.0;

// The moments of a run of terms v = n delta^d tau^t: sums of v, d v,
// d^2 v, t v, t (t - 1) v and d t v, from which the scaled derivatives of
// the run follow (for a run without exp(-delta^c), delta phid is m[1],
// delta^2 phidd m[2] - m[1]). Each term's coefficients times those factors
// are tabulated once, so that a term costs one power product and six
// products with sums; the first three alone serve the delta-derivatives.
enum { m0, md, mdd, mt, mtt, mdt, moments };
using row = std::array<double, moments>;
constexpr row rowof(double n, double d, double t) { return {n, n * d, n * d * d, n * t, n * t * (t - 1), n * d * t}; }

template <std::size_t k>
constexpr std::array<row, k> rowsof(const double (&n)[k], const auto &d, const auto &t) {
    std::array<row, k> r{};
    for (std::size_t i = 0; i < k; ++i) r[i] = rowof(n[i], d[i], t[i]);
    return r;
}
constexpr auto rows1 = rowsof(n1, d1, t1);
// Where each run of equal c begins in terms 8 to 51, and their end.
constexpr std::array<std::size_t, 6> runs = {0, 15, 35, 39, 40, 44};
static_assert([] {
    for (std::size_t r = 0; r + 1 < std::size(runs); ++r)
        for (std::size_t i = runs[r]; i < runs[r + 1]; ++i)
            if (c2[i] != c2[runs[r]] || (i + 1 == runs[r + 1] && i + 1 < std::size(c2) && c2[i + 1] == c2[i]))
                return false;
    return runs.back() == std::size(c2);
}());

// Powers of delta and tau, each the product of two lower ones, so that
// none is more than six products deep; tau's also in eighths, tau^(k/8) for
// k = -4..8 at index k + 4 (terms 1 to 7).
using powers = std::array<double, dhi + 1>;
template <std::size_t hi>
std::array<double, hi + 1> powersof(double x) {
    std::array<double, hi + 1> p;
    p[0] = 1.0;
    p[1] = x;
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        ((p[k + 2] = p[(k + 2) / 2] * p[k + 2 - (k + 2) / 2]), ...);
    }(std::make_index_sequence<hi - 1>());
    return p;
}
powers powersofdelta(double delta) { return powersof<dhi>(delta); }
struct taupowers {
    std::array<double, thi + 1> whole;
    std::array<double, 13> eighths;
};
// Inlined, so that a sum leaves out the powers its terms do not use.
[[gnu::always_inline]] inline taupowers powersoftau(double tau) {
    taupowers p;
    p.whole = powersof<thi>(tau);
    // tau^(1/2), tau^(1/4), tau^(1/8) by roots, the other eighths as their
    // products.
    auto &te = p.eighths;
    const double r2 = std::sqrt(tau), r4 = std::sqrt(r2), r8 = std::sqrt(r4);
    te[4] = 1.0;
    te[5] = r8;
    te[6] = r4;
    te[7] = r4 * r8;
    te[8] = r2;
    te[9] = r2 * r8;
    te[10] = r2 * r4;
    te[11] = te[10] * r8;
    te[12] = tau;
    for (int k = 1; k <= 4; ++k) te[4 - k] = 1.0 / te[4 + k];
    return p;
}

// exp(-a) and exp(-b) side by side, each zero from limit (at most
// underflow) on.
[[gnu::always_inline]] inline std::array<double, 2> expnegative(double a, double b, double limit) {
    const twolanes e = expof(-twolanes(a < limit ? a : limit, b < limit ? b : limit));
    return {a < limit ? e[0] : 0.0, b < limit ? e[1] : 0.0};
}

// exp(-delta^c) of each run of terms 8 to 51, two by two. Beyond underflow
// it is zero (delta^6 passes it in the dense liquid).
std::array<double, std::size(runs) - 1> exponentials(const powers &dp) {
    constexpr std::size_t n = std::size(runs) - 1;
    std::array<double, n> E;
    for (std::size_t k = 0; k < n; k += 2) {
        const std::array<double, 2> e =
            expnegative(dp[c2[runs[k]]], dp[c2[runs[k + 1 < n ? k + 1 : k]]], underflow);
        E[k] = e[0];
        if (k + 1 < n) E[k + 1] = e[1];
    }
    return E;
}

// The bells of terms 52 to 54, exp(-alpha (delta - epsilon)^2 - beta (tau -
// gamma)^2), from their parts in tau (taupart[i] = beta (tau - gamma)^2),
// zero where negligible. Terms 52 and 53 have the same bell; the two bells
// are taken side by side.
static_assert(alpha3[0] == alpha3[1] && beta3[0] == beta3[1] && epsilon3[0] == epsilon3[1] &&
              gamma3[0] == gamma3[1] && std::size(n3) == 3);
[[gnu::always_inline]] inline std::array<double, std::size(n3)> bellsof(double delta, const double (&taupart)[std::size(n3)]) {
    const auto exponent = [&](std::size_t i) {
        const double dd = delta - epsilon3[i];
        return alpha3[i] * dd * dd + taupart[i];
    };
    const double a = exponent(0), b = exponent(2);
    if (!(a < negligible) && !(b < negligible)) return {0.0, 0.0, 0.0};  // the dense liquid, mostly
    const std::array<double, 2> e = expnegative(a, b, negligible);
    return {e[0], e[0], e[1]};
}

// The first k moments of terms first + i, from the powers of delta and of
// tau (tau's by exponent, or in eighths from index off, for terms 1 to 7).
template <std::size_t k, std::size_t first = 0, std::size_t n, class D, class T, class P, std::size_t... i>
row runmoments(const std::array<row, n> &rows, const D &d, const T &t, const std::array<double, dhi + 1> &dp,
               const P &tp, int off, std::index_sequence<i...>) {
    row m{};
    auto add = [&](std::size_t term) {
        int tk;
        if constexpr (std::is_floating_point_v<std::remove_cvref_t<decltype(t[0])>>) tk = off + eighth(t[term]);
        else tk = t[term];
        const double w = dp[d[term]] * tp[tk];
        for (std::size_t j = 0; j < k; ++j) m[j] += rows[term][j] * w;
    };
    (add(first + i), ...);
    return m;
}
constexpr auto rows2 = rowsof(n2, d2, t2);

// Along an isotherm the terms 1 to 51 of one run (terms 1 to 7, without
// exponential, then each run of equal c) and one power of delta are one
// term n delta^d, n the sum of their n tau^t: the groups, each run's in
// order of first appearance.
constexpr std::size_t allterms = std::size(n1) + std::size(n2);
constexpr std::array<std::size_t, std::size(runs) + 1> runbounds = {
    0, std::size(n1), std::size(n1) + runs[1], std::size(n1) + runs[2], std::size(n1) + runs[3],
    std::size(n1) + runs[4], std::size(n1) + runs[5]};
constexpr int dof(std::size_t term) { return term < std::size(n1) ? d1[term] : d2[term - std::size(n1)]; }
struct grouping {
    std::size_t count = 0;
    std::array<int, allterms> d{};                       // each group's power of delta
    std::array<std::size_t, std::size(runbounds)> first{};  // each run's first group, and the end
    std::array<std::size_t, allterms> of{};              // each term's group
};
constexpr grouping groupsof() {
    grouping g;
    for (std::size_t r = 0; r + 1 < std::size(runbounds); ++r) {
        g.first[r] = g.count;
        for (std::size_t i = runbounds[r]; i < runbounds[r + 1]; ++i) {
            std::size_t k = g.first[r];
            while (k < g.count && g.d[k] != dof(i)) ++k;
            if (k == g.count) g.d[g.count++] = dof(i);
            g.of[i] = k;
        }
    }
    g.first.back() = g.count;
    return g;
}
constexpr grouping groups = groupsof();
static_assert(std::tuple_size_v<decltype(deltafactors::power)> == dhi + 1 &&
              std::tuple_size_v<decltype(deltafactors::E)> == std::size(runs) - 1);
static_assert(groups.count == residualgroups);
static_assert(runbounds.back() == allterms);

// The delta-moments (sums of v, d v and d^2 v) of the groups first + i of
// the isotherm f.
template <std::size_t first, std::size_t... i>
row groupmoments(const taufactors &f, const powers &dp, std::index_sequence<i...>) {
    row m{};
    auto add = [&](std::size_t g) {
        const double d = groups.d[g];
        const double v = f.group[g] * dp[groups.d[g]];
        m[m0] += v;
        m[md] += d * v;
        m[mdd] += d * d * v;
    };
    (add(first + i), ...);
    return m;
}

// Scaled sums of one part: phi, delta phid, delta^2 phidd, tau phit,
// tau^2 phitt, delta tau phidt.
struct sums {
    double f = 0, d = 0, dd = 0, t = 0, tt = 0, dt = 0;
    // A term of value v whose delta-factor delta (d/ddelta) ln term is
    // e, with delta^2 (d2/ddelta2 term)/term = edd, and tau-factors et and
    // ett alike.
    void add(double v, double e, double edd, double et, double ett) {
        f += v;
        d += v * e;
        dd += v * edd;
        t += v * et;
        tt += v * ett;
        dt += v * e * et;
    }
    // A run of terms, their moments m, times exp(-delta^c), X = delta^c:
    // the delta-factor of each term is d - c X, and delta^2 (d2/ddelta2
    // term)/term (d - c X)^2 - d - c (c - 1) X.
    // With all false, the delta-derivatives alone.
    template <bool all = true>
    void addrun(const row &m, double E, double c, double X) {
        const double cX = c * X;
        f += E * m[m0];
        d += E * (m[md] - cX * m[m0]);
        dd += E * (m[mdd] - (1.0 + 2.0 * cX) * m[md] + (cX * cX - (c - 1.0) * cX) * m[m0]);
        if constexpr (all) {
            t += E * m[mt];
            tt += E * m[mtt];
            dt += E * (m[mdt] - cX * m[mt]);
        }
    }
};

helmholtz unscale(const sums &s, double delta, double tau) {
    return {s.f,          s.d / delta,          s.dd / (delta * delta),
            s.t / tau,    s.tt / (tau * tau),   s.dt / (delta * tau)};
}

// The non-analytic terms added to r, in the release's unscaled form
// (Table 5), each term and derivative Delta^b psi times a factor; with all
// false their delta-derivatives alone. With x = (delta - 1)^2 every power
// below has a positive exponent, so that the terms are finite on delta = 1;
// at the critical point itself (Delta = 0) the second derivatives diverge.
template <bool all>
void nonanalytic(double delta, double tau, helmholtz &r) {
    const double dm = delta - 1.0, x = dm * dm, tm = tau - 1.0;
    const double A = A4[0], B = B4[0], a = a4[0], beta = beta4[0];
    double xb = 0, theta = 0, Delta = 0, lnDelta = 0, g = 0, Deltad = 0, Deltadd = 0;
    bool shared = false;
    for (std::size_t i = 0; i < std::size(n4); ++i) {
        const double b = b4[i], C = C4[i], D = D4[i];
        const double exponent = C * x + D * tm * tm;
        if (exponent > negligible) continue;
        if (!shared) {
            const double cx = std::cbrt(x);
            xb = cx * cx;                  // x^(1/(2 beta) - 1)
            const double xa = x * x * std::fabs(dm);  // x^(a - 1)
            theta = -tm + A * xb * x;
            Delta = theta * theta + B * xa * x;
            lnDelta = std::log(Delta);
            // dDelta/ddelta = (delta - 1) g, and d2Delta/ddelta2.
            g = A * theta * (2.0 / beta) * xb + 2.0 * B * a * xa;
            Deltad = dm * g;
            Deltadd = g + 4.0 * B * a * (a - 1.0) * xa + 2.0 * (A / beta) * (A / beta) * xb * xb * x +
                      A * theta * (4.0 / beta) * (0.5 / beta - 1.0) * xb;
            shared = true;
        }
        const double n = n4[i];
        // Delta^b psi, and the derivatives of each over it.
        const double P = Delta > 0 ? std::exp(b * lnDelta - exponent) : 0.0;
        const double psid = -2.0 * C * dm;
        const double psidd = (2.0 * C * x - 1.0) * 2.0 * C;
        double Dbd = 0, Dbdd = 0;
        const double inv = 1.0 / Delta;
        if (Delta > 0) {
            Dbd = b * inv * Deltad;
            Dbdd = b * inv * (Deltadd + (b - 1.0) * inv * Deltad * Deltad);
        } else {
            Dbdd = std::numeric_limits<double>::infinity();
        }
        const double nP = n * P;
        r.phi += nP * delta;
        r.phid += nP * (1.0 + delta * psid + Dbd * delta);
        r.phidd += Delta > 0 ? nP * (2.0 * psid + delta * psidd + 2.0 * Dbd * (1.0 + delta * psid) + Dbdd * delta)
                             : n * Dbdd;
        if constexpr (all) {
            const double psit = -2.0 * D * tm;
            const double psitt = (2.0 * D * tm * tm - 1.0) * 2.0 * D;
            const double psidt = 4.0 * C * D * dm * tm;
            double Dbt = 0, Dbtt = 0, Dbdt = 0;
            if (Delta > 0) {
                Dbt = -2.0 * theta * b * inv;
                Dbtt = 2.0 * b * inv + 4.0 * theta * theta * b * (b - 1.0) * inv * inv;
                Dbdt = -A * b * (2.0 / beta) * inv * dm * xb - 2.0 * theta * b * (b - 1.0) * inv * inv * Deltad;
                r.phit += nP * delta * (Dbt + psit);
                r.phitt += nP * delta * (Dbtt + 2.0 * Dbt * psit + psitt);
                r.phidt += nP * ((psit + delta * psidt) + delta * Dbd * psit + Dbt * (1.0 + delta * psid) +
                                 Dbdt * delta);
            } else {
                r.phitt += n * std::numeric_limits<double>::infinity();
                r.phidt += n * std::numeric_limits<double>::infinity();
            }
        }
    }
}

// The residual part; with all false, phi, phid and phidd alone (the rest
// zero): what the pressure and its slope need.
template <bool all>
helmholtz residualparts(const deltafactors &df, double tau) {
    constexpr std::size_t used = all ? moments : mdd + 1;
    const double delta = df.delta;
    const powers &dp = df.power;
    const auto &E = df.E;
    const taupowers tw = powersoftau(tau);
    const auto &tp = tw.whole;
    const auto &te = tw.eighths;

    double taupart[std::size(n3)];
    for (std::size_t i = 0; i < std::size(n3); ++i) {
        const double tg = tau - gamma3[i];
        taupart[i] = beta3[i] * tg * tg;
    }
    const std::array<double, std::size(n3)> bells = bellsof(delta, taupart);

    sums s;
    // Terms 1 to 7.
    s.addrun(runmoments<used>(rows1, d1, t1, dp, te, 4, std::make_index_sequence<std::size(n1)>()), 1.0, 0.0, 0.0);
    // Terms 8 to 51, run by run of c.
    [&]<std::size_t... r>(std::index_sequence<r...>) {
        ((s.addrun(runmoments<used, runs[r]>(rows2, d2, t2, dp, tp, 0,
                                            std::make_index_sequence<runs[r + 1] - runs[r]>()),
                   E[r], c2[runs[r]], dp[c2[runs[r]]])),
         ...);
    }(std::make_index_sequence<std::size(runs) - 1>());
    // Terms 52 to 54.
    for (std::size_t i = 0; i < std::size(n3); ++i) {
        if (bells[i] == 0) continue;
        const double d = d3[i], t = t3[i];
        const double dd = delta - epsilon3[i], tg = tau - gamma3[i];
        const double v = n3[i] * dp[d3[i]] * tp[t3[i]] * bells[i];
        const double e = d - 2.0 * alpha3[i] * delta * dd;
        const double et = t - 2.0 * beta3[i] * tau * tg;
        s.add(v, e, e * e - d - 2.0 * alpha3[i] * delta * delta, et,
              et * et - t - 2.0 * beta3[i] * tau * tau);
    }
    helmholtz r = unscale(s, delta, tau);

    nonanalytic<all>(delta, tau, r);
    if constexpr (!all) r.phit = r.phitt = r.phidt = 0.0;
    return r;
}

}  // namespace

namespace {

// idealtau, with withphi false phit and phitt alone (phi zero): without the
// logarithms.
template <bool withphi>
helmholtz idealparts(double tau) {
    // The five terms' e = exp(-gamma0 tau) two by two (the third pair's
    // second lane idle), then ln(1 - e) as ln u of u = 1 - e with its
    // rounding's correction, 1/u, and ln tau in the idle lane. An argument
    // beyond underflow is taken there: its e is below 1e-307 either way.
    constexpr int terms = 5;
    std::array<double, terms + 1> gt{};
    for (int i = 0; i < terms; ++i) gt[i] = gamma0[4 + i] * tau;
    twolanes e[3], u[3], byu[3], ln[3];
    for (int k = 0; k < 3; ++k) {
        const double a = gt[2 * k], b = gt[2 * k + 1];
        e[k] = expof(-twolanes(a < underflow ? a : underflow, b < underflow ? b : underflow));
        u[k] = 1.0 - e[k];
        byu[k] = 1.0 / u[k];
    }
    if constexpr (withphi)
        for (int k = 0; k < 3; ++k) {
            const twolanes c = (-e[k] - (u[k] - 1.0)) * byu[k];
            ln[k] = k < 2 ? lnwith<true>(u[k], c) : lnwith<true>(twolanes(u[k][0], tau), twolanes(c[0], 0.0));
        }
    double f = withphi ? n0[1] + n0[2] * tau + n0[3] * ln[2][1] : 0.0;
    double t = n0[2] * tau + n0[3];
    double tt = -n0[3];
    for (int i = 0; i < terms; ++i) {
        const double q = e[i / 2][i % 2] * byu[i / 2][i % 2];
        if constexpr (withphi) f += n0[4 + i] * ln[i / 2][i % 2];
        t += n0[4 + i] * gt[i] * q;
        tt -= n0[4 + i] * gt[i] * gt[i] * q * byu[i / 2][i % 2];
    }
    return {f, 0.0, 0.0, t / tau, tt / (tau * tau), 0.0};
}

}  // namespace

helmholtz idealtau(double tau) { return idealparts<true>(tau); }

helmholtz idealslopes(double tau) { return idealparts<false>(tau); }

helmholtz ideal(double delta, double tau) { return ideal(delta, idealtau(tau)); }

helmholtz ideal(double delta, const helmholtz &tauonly) {
    helmholtz h = tauonly;
    h.phi += lnof(delta);
    h.phid = 1.0 / delta;
    h.phidd = -1.0 / (delta * delta);
    return h;
}

double secondvirial(double tau) {
    // The terms linear in delta: their exponentials tend to 1; the
    // non-analytic terms' limit carries exp(-C) < 1e-12 and is left out.
    const double q = std::sqrt(std::sqrt(std::sqrt(tau)));
    double b = 0;
    for (std::size_t i = 0; i < std::size(n1); ++i) {
        if (d1[i] != 1) continue;
        const int k = eighth(t1[i]);
        double w = 1.0;
        for (int j = 0; j < (k < 0 ? -k : k); ++j) w *= q;
        b += n1[i] * (k < 0 ? 1.0 / w : w);
    }
    for (std::size_t i = 0; i < std::size(n2); ++i) {
        if (d2[i] != 1) continue;
        double w = 1.0;
        for (int j = 0; j < t2[i]; ++j) w *= tau;
        b += n2[i] * w;
    }
    return b;
}

taufactors factorsof(double tau) {
    taufactors f{};
    f.tau = tau;
    const taupowers tw = powersoftau(tau);
    for (std::size_t i = 0; i < std::size(n1); ++i) f.group[groups.of[i]] += n1[i] * tw.eighths[4 + eighth(t1[i])];
    for (std::size_t i = 0; i < std::size(n2); ++i) f.group[groups.of[std::size(n1) + i]] += n2[i] * tw.whole[t2[i]];
    for (std::size_t i = 0; i < std::size(n3); ++i) {
        const double tg = tau - gamma3[i];
        f.bell[i] = n3[i] * tw.whole[t3[i]];
        f.bellexponent[i] = beta3[i] * tg * tg;
    }
    return f;
}

deltafactors factorsofdelta(double delta) {
    deltafactors d;
    d.delta = delta;
    d.power = powersofdelta(delta);
    d.E = exponentials(d.power);
    return d;
}

helmholtz residualdelta(double delta, const taufactors &f) { return residualdelta(factorsofdelta(delta), f); }

helmholtz residualdelta(const deltafactors &df, const taufactors &f) {
    const double delta = df.delta;
    const powers &dp = df.power;
    const auto &E = df.E;
    const std::array<double, std::size(n3)> bells = bellsof(delta, f.bellexponent);
    sums s;
    s.addrun<false>(groupmoments<0>(f, dp, std::make_index_sequence<groups.first[1]>()), 1.0, 0.0, 0.0);
    [&]<std::size_t... r>(std::index_sequence<r...>) {
        ((s.addrun<false>(groupmoments<groups.first[r + 1]>(
                              f, dp, std::make_index_sequence<groups.first[r + 2] - groups.first[r + 1]>()),
                          E[r], c2[runs[r]], dp[c2[runs[r]]])),
         ...);
    }(std::make_index_sequence<std::size(runs) - 1>());
    for (std::size_t i = 0; i < std::size(n3); ++i) {
        if (bells[i] == 0) continue;
        const double d = d3[i];
        const double v = f.bell[i] * dp[d3[i]] * bells[i];
        const double e = d - 2.0 * alpha3[i] * delta * (delta - epsilon3[i]);
        s.f += v;
        s.d += v * e;
        s.dd += v * (e * e - d - 2.0 * alpha3[i] * delta * delta);
    }
    helmholtz r{s.f, s.d / delta, s.dd / (delta * delta), 0.0, 0.0, 0.0};
    nonanalytic<false>(delta, f.tau, r);
    return r;
}

helmholtz residual(double delta, double tau) { return residualparts<true>(factorsofdelta(delta), tau); }

helmholtz residual(const deltafactors &d, double tau) { return residualparts<true>(d, tau); }

helmholtz residualdelta(double delta, double tau) { return residualparts<false>(factorsofdelta(delta), tau); }

}  // namespace steam::iapws95::detail
