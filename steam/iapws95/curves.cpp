// The auxiliary equations of the saturation line (IAPWS SR1-86(1992)), the
// start of every saturation solution, and the melting and sublimation
// curves of IAPWS R14-08(2011), the lower edge of the fluid.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "iapws95internal.h"
#include "steam/if97/if97internal.h"

namespace steam::iapws95::detail {

// ---------------------------------------------------------------------------
// Saturation line, SR1-86(1992), Eqs. (1) to (7); vartheta = 1 - T/Tc.

namespace {

// Eq. (1): ln(p/pc) = (Tc/T) sum a[i] vartheta^(ae[i]/2).
constexpr double a[6] = {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502};
constexpr int ae[6] = {2, 3, 6, 7, 8, 15};
// Eq. (2): rho'/rhoc = 1 + sum b[i] vartheta^(be[i]/3).
constexpr double b[6] = {1.99274064, 1.09965342, -0.510839303, -1.75493479, -45.5170352, -6.74694450e5};
constexpr int be[6] = {1, 2, 5, 16, 43, 110};
// Eq. (3): ln(rho''/rhoc) = sum c[i] vartheta^(ce[i]/6).
constexpr double c[6] = {-2.03150240, -2.68302940, -5.38626492, -17.2991605, -44.7586581, -63.9201063};
constexpr int ce[6] = {2, 4, 8, 18, 37, 71};
// Eqs. (4) and (5): the auxiliary quantities alpha and phi of theta = T/Tc,
// alpha0 = 1000 J/kg and phi0 = alpha0/Tc.
constexpr double d[6] = {-5.65134998e-8, 2690.66631, 127.287297, -135.003439, 0.981825814};
constexpr double dalpha = -1135.905627715;
constexpr double dphi = 2319.5246;
constexpr double alpha0 = 1.0;  // kJ/kg

// r^k by squaring.
constexpr double power(double r, int k) {
    double y = 1.0;
    for (; k > 0; k >>= 1, r *= r)
        if (k & 1) y *= r;
    return y;
}

// sum k[i] x^(e[i]/den), from r = x^(1/den), in the tables' order.
template <const auto &k, const auto &e>
double sum(double r) {
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        return (0.0 + ... + (k[i] * power(r, e[i])));
    }(std::make_index_sequence<std::size(k)>());
}

// The densities of Eqs. (2) and (3) from r = vartheta^(1/3).
double liquidof(double r) { return rhoc * (1.0 + sum<b, be>(r)); }
double vapourof(double r) { return rhoc * std::exp(sum<c, ce>(std::sqrt(r))); }

}  // namespace

auxsaturation auxpressure(double t) {
    const double th = t / tc, v = 1.0 - th;
    const double r2 = std::sqrt(v);
    auxsaturation r{};
    const double lnp = sum<a, ae>(r2) / th;
    r.p = pc * std::exp(lnp);
    // d ln p / dT = -(1/T)(ln(p/pc) + sum a[i] e[i] vartheta^(e[i]-1)), e[i]
    // = ae[i]/2.
    const double ds = [&]<std::size_t... i>(std::index_sequence<i...>) {
        return (0.0 + ... + (a[i] * (ae[i] / 2.0) * power(r2, ae[i] - 2)));
    }(std::make_index_sequence<std::size(a)>());
    r.dpdt = -r.p / t * (lnp + ds);
    return r;
}

double auxliquid(double t) { return liquidof(std::cbrt(1.0 - t / tc)); }
double auxvapour(double t) { return vapourof(std::cbrt(1.0 - t / tc)); }

auxsaturation auxdensities(double t) {
    auxsaturation r{};
    const double root = std::cbrt(1.0 - t / tc);
    r.rhol = liquidof(root);
    r.rhov = vapourof(root);
    return r;
}

double auxtemperature(double p) {
    // Up to pc from IF97's saturation temperature, within 2e-5 of this
    // line's, so that the second step is settled; above it from
    // ln(p/pc) = 7 (1 - tc/T).
    const double if97t = p <= pc ? if97::detail::tsat(p) : 0.0;
    double t = if97t > 0 ? if97t : tc / (1.0 - std::log(p / pc) / 7.0);
    for (int k = 0; k < 20; ++k) {
        const auxsaturation at = auxpressure(std::fmin(t, tc));
        const double step = std::log(at.p / p) * at.p / at.dpdt;
        t -= step;
        if (std::fabs(step) <= settled * t) break;
    }
    return t;
}

const auxrange *auxcell(double t) {
    constexpr int cells = 256;
    constexpr double margin = 1e-9;
    constexpr double width = (tc - tmin) / cells;
    static const std::array<auxrange, cells> table = [] {
        std::array<auxrange, cells> r;
        for (int k = 0; k < cells; ++k) {
            const double lo = tmin + k * width, hi = k + 1 == cells ? tc : tmin + (k + 1) * width;
            const auxsaturation atlo = auxiliary(lo), athi = auxiliary(hi);
            // The dome is narrowest at the cell's upper end.
            const double hwidth = athi.hv - athi.hl, swidth = athi.sv - athi.sl;
            r[k] = {atlo.p * (1 - margin), athi.p * (1 + margin), atlo.rhov * (1 - margin),
                    std::fmin(atlo.hv, athi.hv) - screen * hwidth, std::fmin(atlo.sv, athi.sv) - screen * swidth};
        }
        return r;
    }();
    if (!(t >= tmin && t < tc)) return nullptr;
    return &table[std::min(static_cast<int>((t - tmin) / width), cells - 1)];
}

auxsaturation auxiliary(double t) {
    const double th = t / tc;
    auxsaturation r = auxpressure(t);
    const auxsaturation densities = auxdensities(t);
    r.rhol = densities.rhol;
    r.rhov = densities.rhov;
    // The powers of theta by products, the half-integer ones with its root.
    const double h = std::sqrt(th), t2 = th * th, t3 = t2 * th, t4 = t2 * t2, t16 = power(t4, 4);
    const double t19 = t16 * t3, t53 = power(t16, 3) * t4 * th;
    const double alpha = alpha0 * (dalpha + d[0] / t19 + d[1] * th + d[2] * t4 * h + d[3] * t4 * th +
                                   d[4] * t53 * th * h);
    const double phi = alpha0 / tc *
                       (dphi + 19.0 / 20.0 * d[0] / (t19 * th) + d[1] * std::log(th) +
                        9.0 / 7.0 * d[2] * t3 * h + 5.0 / 4.0 * d[3] * t4 + 109.0 / 107.0 * d[4] * t53 * h);
    // Eqs. (6) and (7); dp/dT in MPa/K over kg/m3 is 1e3 kJ/kg per K.
    r.hl = alpha + 1e3 * t / r.rhol * r.dpdt;
    r.hv = alpha + 1e3 * t / r.rhov * r.dpdt;
    r.sl = phi + 1e3 / r.rhol * r.dpdt;
    r.sv = phi + 1e3 / r.rhov * r.dpdt;
    return r;
}

// ---------------------------------------------------------------------------
// Melting and sublimation, R14-08(2011), Eqs. (1) to (6).

namespace {

// The triple point, Eqs. (1) and (2) of the release's Table 1.
constexpr double Tt = 273.16;         // K
constexpr double pt = 611.657e-6;     // MPa
// Ice Ih, Eq. (1): p/pt = 1 + sum a[i] (1 - theta^b[i]), theta = T/Tt.
constexpr double aIh[3] = {0.119539337e7, 0.808183159e5, 0.333826860e4};
constexpr double bIh[3] = {0.300000e1, 0.257500e2, 0.103750e3};
// Ice III, V and VI, Eqs. (2) to (4): p/p* = 1 - A (1 - theta^B), theta =
// T/T*, at the triple points (T*, p*) of each with its lower neighbour.
struct curve {
    double tstar, pstar, A, B;
};
constexpr curve III = {251.165, 208.566, 0.299948, 60.0};
constexpr curve V = {256.164, 350.100, 1.18721, 8.0};
constexpr curve VI = {273.31, 632.400, 1.07476, 4.6};
// Ice VII, Eq. (5): ln(p/p*) = sum a[i] (1 - theta^b[i]).
constexpr double tVII = 355.0, pVII = 2216.000;
constexpr double aVII[3] = {0.173683e1, -0.544606e-1, 0.806106e-7};
constexpr double bVII[3] = {-1.0, 5.0, 22.0};
// Sublimation, Eq. (6): ln(p/pt) = theta^-1 sum a[i] theta^b[i].
constexpr double asub[3] = {-0.212144006e2, 0.273203819e2, -0.610598130e1};
constexpr double bsub[3] = {0.333333333e-2, 0.120666667e1, 0.170333333e1};
constexpr double tsubmin = 50.0;      // K
constexpr double tVIImax = 715.0;     // K

double melt(const curve &k, double t) {
    return k.pstar * (1.0 - k.A * (1.0 - std::pow(t / k.tstar, k.B)));
}

bool in(double t, double lo, double hi) { return t >= lo && t <= hi; }

}  // namespace

double melting(ice phase, double t) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    switch (phase) {
    case ice::Ih: {
        if (!in(t, III.tstar, Tt)) return nan;
        double s = 1.0;
        for (std::size_t i = 0; i < std::size(aIh); ++i)
            s += aIh[i] * (1.0 - std::pow(t / Tt, bIh[i]));
        return pt * s;
    }
    case ice::III: return in(t, III.tstar, V.tstar) ? melt(III, t) : nan;
    case ice::V: return in(t, V.tstar, VI.tstar) ? melt(V, t) : nan;
    case ice::VI: return in(t, VI.tstar, tVII) ? melt(VI, t) : nan;
    case ice::VII: {
        if (!in(t, tVII, tVIImax)) return nan;
        const double th = t / tVII;
        double s = 0;
        for (std::size_t i = 0; i < std::size(aVII); ++i) s += aVII[i] * (1.0 - std::pow(th, bVII[i]));
        return pVII * std::exp(s);
    }
    }
    return nan;
}

const char *name(ice phase) {
    switch (phase) {
    case ice::Ih: return "ice Ih";
    case ice::III: return "ice III";
    case ice::V: return "ice V";
    case ice::VI: return "ice VI";
    case ice::VII: return "ice VII";
    }
    return "ice";
}

std::optional<ice> frozen(double p, double t) {
    if (t < Tt) {
        if (p <= sublimation(t)) return std::nullopt;  // vapour
        if (!(p >= melting(ice::Ih, t))) return ice::Ih;
        if (t <= V.tstar && p > melting(ice::III, t)) return ice::III;
        if (t >= V.tstar && p > melting(ice::V, t)) return ice::V;
        return std::nullopt;
    }
    // Above the triple point the melting pressures rise with temperature
    // from that of ice V there.
    static const double lowest = melting(ice::V, Tt);
    if (p <= lowest) return std::nullopt;
    for (ice phase : {ice::V, ice::VI, ice::VII})
        if (p > melting(phase, t)) return phase;  // false outside the curve's temperatures
    return std::nullopt;
}

double sublimation(double t) {
    if (!in(t, tsubmin, Tt)) return std::numeric_limits<double>::quiet_NaN();
    const double th = t / Tt;
    double s = 0;
    for (std::size_t i = 0; i < std::size(asub); ++i) s += asub[i] * std::pow(th, bsub[i]);
    return pt * std::exp(s / th);
}

}  // namespace steam::iapws95::detail
