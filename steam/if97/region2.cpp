// Region 2, vapour: the basic equation g(p, T) (R7-97(2012), section 6.1)
// and the supplementary equation for the metastable-vapour region (section
// 6.2), each the ideal-gas part plus a residual part.
#include <cmath>

#include "if97internal.h"

namespace steam::if97::detail {

namespace {

// The residual part r plus the ideal-gas part (steam/if97/tables125.h).
energy ideal(energy r, double pi, double tau) {
    return withideal(r, series<R2I0, R2J0, R2n0>(1.0, tau), 1 / pi, std::log(pi));
}

}  // namespace

// The residual part's table: steam/if97/tables125.h; the sums:
// steam/if97/gibbs-inl.h.
// Each routine makes the powers and sums itself from the templates (flatten:
// every call in it inlined; it leaves the out-of-line routines above as
// calls), so that they stay in registers from p and t to the state.
powers2 powers2of(double p, double t) { return {region2powers(p, t), lnpi(p / pstar2)}; }
energy gibbs2(const powers2 &P) { return withideal(region2sums(P.P), P.lnpi); }
[[gnu::flatten]] energy gibbs2(double p, double t) {
    const gassums<double> S = region2sums(region2powers(p, t));
    return withideal(S, lnpi(p / pstar2));
}
[[gnu::flatten]] double density2(double p, double t) {
    const taupart<double> b = region2tau(t);
    const auto P = powersof<R2I, R2J>(p / pstar2, b.b, b.byb);
    // pi times the residual part's derivative in pi: 1 + that is pi gamma_pi.
    const energy r = asums<R2I, false>(bsums<R2I, R2J, R2n>(P.B), P.A, P.a, P.b);
    return 1000 * p / (R * t * (1 + r.fa));
}

// Table 16: coefficients and exponents of the metastable residual part,
// equation 19.
constexpr int Im[] = {1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5};
constexpr int Jm[] = {0, 2, 5, 11, 1, 7, 16, 4, 16, 7, 10, 9, 10};
constexpr double nm[] = {-0.73362260186506e-2, -0.88223831943146e-1, -0.72334555213245e-1,
                         -0.40813178534455e-2, 0.20097803380207e-2,  -0.53045921898642e-1,
                         -0.76190409086970e-2, -0.63498037657313e-2, -0.86043093028588e-1,
                         0.75321581522770e-2,  -0.79238375446139e-2, -0.22888160778447e-3,
                         -0.26456501482810e-2};

energy gibbs2meta(double p, double t) {
    const double pi = p / pstar2, tau = tstar2 / t;
    // The ideal-gas part of Table 10 with n0_1 and n0_2 replaced by those
    // of equation 19.
    constexpr double n01 = -0.96937268393049e1, n02 = 0.10087275970006e2;
    energy g = ideal(series<Im, Jm, nm>(pi, tau - 0.5), pi, tau);
    g.f += (n01 - R2n0[0]) + (n02 - R2n0[1]) * tau;
    g.fb += n02 - R2n0[1];
    return g;
}

[[gnu::flatten]] state region2(double p, double t) { return fromgibbs(gibbs2(p, t), p, t, pstar2, tstar2, 2); }
state region2meta(double p, double t) { return fromgibbs(gibbs2meta(p, t), p, t, pstar2, tstar2, 2); }

}  // namespace steam::if97::detail
