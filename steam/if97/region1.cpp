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
