// Region 5, high temperature: the basic equation g(p, T) (R7-97(2012),
// section 9), the ideal-gas part plus a residual part.
#include <cmath>

#include "if97internal.h"

namespace steam::if97::detail {

// The tables: steam/if97/tables125.h; the sums: steam/if97/gibbs-inl.h.
// As in region 1, each routine makes the powers and sums itself.
powers5 powers5of(double p, double t) { return {region5powers(p, t), lnpi(p / pstar5)}; }
energy gibbs5(const powers5 &P) { return withideal(region5sums(P.P), P.lnpi); }
[[gnu::flatten]] energy gibbs5(double p, double t) {
    const gassums<double> S = region5sums(region5powers(p, t));
    return withideal(S, lnpi(p / pstar5));
}

[[gnu::flatten]] state region5(double p, double t) { return fromgibbs(gibbs5(p, t), p, t, pstar5, tstar5, 5); }

}  // namespace steam::if97::detail
