// Region 1, compressed liquid: the basic equation g(p, T) (R7-97(2012),
// section 5.1).
#include "if97internal.h"

namespace steam::if97::detail {

// The table and its variables: steam/if97/tables125.h; the sums:
// steam/if97/gibbs-inl.h.
// Each routine makes the powers and sums itself from the templates (flatten:
// every call in it inlined; it leaves the out-of-line routines above as
// calls), so that they stay in registers from p and t to the state.
powers1 powers1of(double p, double t) { return region1powers(p, t); }
energy gibbs1(const powers1 &P) { return region1gibbs(P); }
[[gnu::flatten]] energy gibbs1(double p, double t) { return region1gibbs(region1powers(p, t)); }

// The sums of series-inl.h carried one order further: S_I and its three
// derivatives in b, then the sums in a of each with the factors of its
// derivatives in a, up to the third order in all.
[[gnu::flatten]] energy3 gibbs1third(double p, double t) {
    const powers1 P = region1powers(p, t);
    constexpr auto Is = distinct<R1I>();
    constexpr std::size_t K = Is.size();
    std::array<double, K> S{}, Sj{}, Sjj{}, Sjjj{};
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        const auto term = [&]<std::size_t r>() {
            constexpr std::size_t m = distinctindex<R1I>(r);
            constexpr double j = R1J[r];
            const double x = R1n[r] * P.B.template at<R1J[r]>();
            S[m] += x;
            Sj[m] += j * x;
            Sjj[m] += j * (j - 1) * x;
            Sjjj[m] += j * (j - 1) * (j - 2) * x;
        };
        (term.template operator()<k>(), ...);
    }(std::make_index_sequence<std::size(R1n)>());
    double s = 0, si = 0, sii = 0, siii = 0, sj = 0, sij = 0, siij = 0, sjj = 0, sijj = 0, sjjj = 0;
    [&]<std::size_t... m>(std::index_sequence<m...>) {
        const auto flush = [&]<std::size_t q>() {
            constexpr double i = Is[q];
            const double A = P.A.template at<Is[q]>(), x = A * S[q], y = A * Sj[q], z = A * Sjj[q];
            s += x;
            si += i * x;
            sii += i * (i - 1) * x;
            siii += i * (i - 1) * (i - 2) * x;
            sj += y;
            sij += i * y;
            siij += i * (i - 1) * y;
            sjj += z;
            sijj += i * z;
            sjjj += A * Sjjj[q];
        };
        (flush.template operator()<m>(), ...);
    }(std::make_index_sequence<K>());
    // d/dpi = -d/da.
    const double a = P.bya, b = P.byb;
    return {{s, -si * a, sii * a * a, sj * b, sjj * b * b, -sij * a * b},
            -siii * a * a * a, siij * a * a * b, -sijj * a * b * b, sjjj * b * b * b};
}

[[gnu::flatten]] state region1(double p, double t) {
    return fromgibbs(region1gibbs(region1powers(p, t)), p, t, pstar1, tstar1, 1);
}
[[gnu::flatten]] double density1(double p, double t) {
    const gaspowers1<double> P = region1powers(p, t);
    // a gamma_a with a = 7.1 - pi, so that pi gamma_pi is -pi/a times it.
    const energy g = asums<R1I, false>(bsums<R1I, R1J, R1n>(P.B), P.A, P.a, P.b);
    return 1000 * p / (R * t * (-(p / pstar1) / P.a * g.fa));
}

}  // namespace steam::if97::detail
