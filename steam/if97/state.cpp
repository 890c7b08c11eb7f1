// The fields every IF97 state starts with, those a singular point leaves
// undefined, and the sums of regions 1, 2 and 5 that the inverse routines
// step on.
#include <cmath>
#include <limits>

#include "if97internal.h"
#include "steam/states.h"

namespace steam::if97::detail {

state blank(double p, double t, int region) { return steam::detail::blankstate(p, t, region); }

void underived(state &s) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    s.cp = s.cv = s.w = s.alphav = s.kappat = s.kappas = s.mujt = s.deltat = nan;
}

namespace {
double pstarof(int region) { return region == 1 ? pstar1 : region == 2 ? pstar2 : pstar5; }
double tstarof(int region) { return region == 1 ? tstar1 : region == 2 ? tstar2 : tstar5; }
}  // namespace

namespace {
sums sumsfrom(int region, const energy &g, double p, double t) {
    const gibbsfields<double> d = fieldsofgibbs(g, p, t, pstarof(region), tstarof(region));
    return {region, p, t, d.v, d.h, d.s, d.u, d.cp, d.alphav, d.kappat, d.deltat, g};
}
}  // namespace

[[gnu::flatten]] sums sumsof(int region, double p, double t) {
    return sumsfrom(region, region == 1 ? gibbs1(p, t) : region == 2 ? gibbs2(p, t) : gibbs5(p, t), p, t);
}

// The sums of region1gibbs and region2sums, split where series splits
// them (bsums in tau, then asums in pi).
[[gnu::flatten]] isotherm12 isotherm12of(int region, double t) {
    isotherm12 c;
    c.region = region;
    c.t = t;
    if (region == 1) {
        const taupart<double> b = region1tau(t);
        c.b = b.b, c.byb = b.byb;
        c.s1 = bsums<R1I, R1J, R1n>(powersetof<R1J>(c.b, c.byb));
    } else if (region == 2) {
        const taupart<double> b = region2tau(t);
        c.b = b.b, c.byb = b.byb;
        c.s2 = bsums<R2I, R2J, R2n>(powersetof<R2J>(c.b, c.byb));
        c.ideal = idealsums<R2I0, R2J0, R2n0>(region2idealpowers(t), tstar2 / t);
    }
    return c;
}

[[gnu::flatten]] energy energyof(const isotherm12 &c, double p) {
    if (c.region == 1) {
        const double a = 7.1 - p / pstar1;
        const auto A = powersetof<R1I>(a);
        return region1sign(asumsby<R1I>(*c.s1, A, inverseof(A, a), c.byb));
    }
    const double pi = p / pstar2;
    const auto A = powersetof<R2I>(pi);
    const double bypi = inverseof(A, pi);
    const energy r = asumsby<R2I>(*c.s2, A, bypi, c.byb);
    return withideal(r, c.ideal, bypi, lnpi(p / pstar2));
}
sums sumsof(const isotherm12 &c, double p, const energy &g) { return sumsfrom(c.region, g, p, c.t); }

[[gnu::flatten]] sums sumsof(const isotherm12 &c, double p) {
    if (c.region == 1 || c.region == 2) return sumsfrom(c.region, energyof(c, p), p, c.t);
    return sumsof(c.region, p, c.t);
}

namespace {

// The sums in pi along an isotherm that its properties and their
// derivatives in pi need, from a table's sums S in tau (I its exponents)
// at a: sum a^I S, the same times I and I (I - 1), and of S's derivative
// sum a^I S' and the same times I; each in two interleaved chains.
struct pisums {
    double g0, g1, g2, j0, j1;
};
template <const auto &I, std::size_t K>
pisums pisumsof(const partialsums<K> &S, double a) {
    constexpr auto Is = distinct<I>();
    const auto A = powersetof<I>(a);
    double g0[2]{}, g1[2]{}, g2[2]{}, j0[2]{}, j1[2]{};
    const auto term = [&]<std::size_t m>() {
        const double x = A.template at<Is[m]>() * S.g[m], y = A.template at<Is[m]>() * S.gj[m];
        g0[m % 2] += x;
        g1[m % 2] += double(Is[m]) * x;
        g2[m % 2] += double(Is[m] * (Is[m] - 1)) * x;
        j0[m % 2] += y;
        j1[m % 2] += double(Is[m]) * y;
    };
    [&]<std::size_t... m>(std::index_sequence<m...>) {
        (term.template operator()<m>(), ...);
    }(std::make_index_sequence<K>());
    return {g0[0] + g0[1], g1[0] + g1[1], g2[0] + g2[1], j0[0] + j0[1], j1[0] + j1[1]};
}

}  // namespace

namespace {
// The guide along the isotherm at t, K, from the Gibbs energy's
// derivatives in (pi, tau): g, gp, gpp, gt, gpt.
guide guidefrom(double t, double pstar, double tau, double pi, double g, double gp, double gpp,
                double gt, double gpt, by what) {
    const double rt = R * t, v = rt * gp / (1000 * pstar);
    switch (what) {
        case by::enthalpy: return {rt * tau * gt, rt * tau * gpt / pstar, v};
        case by::entropy: return {R * (tau * gt - g), R * (tau * gpt - gp) / pstar, v};
        case by::energy: return {rt * (tau * gt - pi * gp), rt * (tau * gpt - gp - pi * gpp) / pstar, v};
        default: return {v, rt * gpp / (1000 * pstar * pstar), v};
    }
}
}  // namespace

[[gnu::flatten]] guide guideof(const isotherm12 &c, double p, by what) {
    // The Gibbs energy's derivatives in (pi, tau): g, gp, gpp, gt, gpt.
    double pstar, tau, pi, g = 0, gp, gpp, gt, gpt;
    if (c.region == 1) {
        pstar = pstar1, tau = tstar1 / c.t, pi = p / pstar1;
        const double a = 7.1 - pi;
        const pisums q = pisumsof<R1I>(*c.s1, a);
        g = q.g0, gp = -q.g1 / a, gpp = q.g2 / (a * a), gt = q.j0 / c.b, gpt = -q.j1 / (a * c.b);
    } else if (c.region == 2) {
        pstar = pstar2, tau = tstar2 / c.t, pi = p / pstar2;
        const pisums q = pisumsof<R2I>(*c.s2, pi);
        if (what == by::entropy) g = std::log(pi) + c.ideal.f + q.g0;
        gp = (1 + q.g1) / pi, gpp = (q.g2 - 1) / (pi * pi), gt = c.ideal.fb + q.j0 / c.b, gpt = q.j1 / (pi * c.b);
    } else {
        const sums s = sumsof(c.region, p, c.t);
        return {valueof(s, what), dbydp(s, what), s.v};
    }
    return guidefrom(c.t, pstar, tau, pi, g, gp, gpp, gt, gpt, what);
}

guide guideof(const isotherm12 &c, double p, const energy &e, by what) {
    const double pstar = c.region == 1 ? pstar1 : pstar2, tau = (c.region == 1 ? tstar1 : tstar2) / c.t;
    return guidefrom(c.t, pstar, tau, p / pstar, e.f, e.fa, e.faa, e.fb, e.fab, what);
}

namespace {

// The sums in tau along an isobar that the properties and their
// derivatives in tau need, from each term's factor c = n a^I and its
// derivative in a, d = n I a^(I - 1) (J the table's exponents of b): sum c
// b^J, the same times J and J (J - 1), sum d b^J and the same times J, those
// of the mask M alone (bits 1, 2, 4, 8, 16 in that order), each in two
// interleaved chains.
struct tausums {
    double g0 = 0, g1 = 0, g2 = 0, d0 = 0, d1 = 0;
};
template <unsigned M, const auto &J, std::size_t N>
tausums tausumsof(const std::array<double, N> &c, const std::array<double, N> &d, double b) {
    const auto B = powersetof<J>(b);
    double g0[2]{}, g1[2]{}, g2[2]{}, d0[2]{}, d1[2]{};
    const auto term = [&]<std::size_t k>() {
        constexpr double j = J[k], jj = double(J[k]) * (J[k] - 1);
        const double x = c[k] * B.template at<J[k]>(), y = d[k] * B.template at<J[k]>();
        if constexpr ((M & 1) != 0) g0[k % 2] += x;
        if constexpr ((M & 2) != 0) g1[k % 2] += j * x;
        if constexpr ((M & 4) != 0) g2[k % 2] += jj * x;
        if constexpr ((M & 8) != 0) d0[k % 2] += y;
        if constexpr ((M & 16) != 0) d1[k % 2] += j * y;
    };
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        (term.template operator()<k>(), ...);
    }(std::make_index_sequence<std::size(J)>());
    return {g0[0] + g0[1], g1[0] + g1[1], g2[0] + g2[1], d0[0] + d0[1], d1[0] + d1[1]};
}
// The sums that a property and its slope along the isobar need.
template <const auto &J, std::size_t N>
tausums tausumsfor(by what, const std::array<double, N> &c, const std::array<double, N> &d, double b) {
    switch (what) {
        case by::enthalpy: return tausumsof<2 | 4, J>(c, d, b);
        case by::entropy: return tausumsof<1 | 2 | 4, J>(c, d, b);
        case by::energy: return tausumsof<2 | 4 | 8 | 16, J>(c, d, b);
        default: return tausumsof<8 | 16, J>(c, d, b);
    }
}

// Each term's factor n a^I and its derivative in a.
template <const auto &I, const auto &n, std::size_t N>
void factorsof(std::array<double, N> &c, std::array<double, N> &d, double a) {
    const auto A = powersetof<I>(a);
    const double bya = 1 / a;
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        ((c[k] = n[k] * A.template at<I[k]>(), d[k] = double(I[k]) * c[k] * bya), ...);
    }(std::make_index_sequence<std::size(n)>());
}

}  // namespace

[[gnu::flatten]] isobar12 isobar12of(int region, double p) {
    isobar12 c;
    c.region = region;
    c.p = p;
    if (region == 1) {
        c.pi = p / pstar1;
        factorsof<R1I, R1n>(c.c, c.d, 7.1 - c.pi);
    } else if (region == 2) {
        c.pi = p / pstar2;
        factorsof<R2I, R2n>(c.c, c.d, c.pi);
    }
    return c;
}

[[gnu::flatten]] guide guideof(const isobar12 &c, double t, by what) {
    // The Gibbs energy's derivatives in (pi, tau): g, gp, gt, gtt, gpt.
    double tau, g = 0, gp = 0, gt = 0, gtt = 0, gpt = 0;
    if (c.region == 1) {
        tau = tstar1 / t;
        const double b = tau - 1.222;
        const tausums q = tausumsfor<R1J>(what, c.c, c.d, b);
        g = q.g0, gt = q.g1 / b, gtt = q.g2 / (b * b), gp = -q.d0, gpt = -q.d1 / b;
    } else if (c.region == 2) {
        tau = tstar2 / t;
        const double b = tau - 0.5;
        const tausums q = tausumsfor<R2J>(what, c.c, c.d, b);
        const energy o = idealsums<R2I0, R2J0, R2n0>(powersetof<R2J0>(tau), tau);
        if (what == by::entropy) g = std::log(c.pi) + o.f + q.g0;
        gt = o.fb + q.g1 / b, gtt = o.fbb + q.g2 / (b * b), gp = 1 / c.pi + q.d0, gpt = q.d1 / b;
    } else {
        const sums s = sumsof(c.region, c.p, t);
        return {valueof(s, what), slopeof(s, what), s.v};
    }
    const double rt = R * t, pi = c.pi, cp = -R * tau * tau * gtt;
    // 1000 p v = R T pi gp; its derivative in T at constant p.
    const double pv = rt * pi * gp, dpv = R * pi * (gp - tau * gpt), v = pv / (1000 * c.p);
    switch (what) {
        case by::enthalpy: return {rt * tau * gt, cp, v};
        case by::entropy: return {R * (tau * gt - g), cp / t, v};
        case by::energy: return {rt * tau * gt - pv, cp - dpv, v};
        default: return {v, dpv / (1000 * c.p), v};
    }
}

state stateof(const sums &s) { return fromgibbs(s.g, s.p, s.t, pstarof(s.region), tstarof(s.region), s.region); }

}  // namespace steam::if97::detail
