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

// The sums of region1gibbs and region2gibbs, split where series splits
// them (bsums in tau, then asums in pi).
[[gnu::flatten]] isotherm12 isotherm12of(int region, double t) {
    isotherm12 c;
    c.region = region;
    c.t = t;
    if (region == 1) {
        c.b = tstar1 / t - 1.222;
        c.s1 = bsums<R1I, R1J, R1n>(powersetof<R1J>(c.b));
    } else if (region == 2) {
        const double tau = tstar2 / t;
        c.b = tau - 0.5;
        c.s2 = bsums<R2I, R2J, R2n>(powersetof<R2J>(c.b));
        c.ideal = idealsums<R2I0, R2J0, R2n0>(powersetof<R2J0>(tau), tau);
    }
    return c;
}

[[gnu::flatten]] sums sumsof(const isotherm12 &c, double p) {
    if (c.region == 1) {
        const double a = 7.1 - p / pstar1;
        return sumsfrom(1, region1sign(asums<R1I>(*c.s1, powersetof<R1I>(a), a, c.b)), p, c.t);
    }
    if (c.region == 2) {
        const double pi = p / pstar2;
        const energy r = asums<R2I>(*c.s2, powersetof<R2I>(pi), pi, c.b);
        return sumsfrom(2, withideal(r, c.ideal, pi, std::log(p / pstar2)), p, c.t);
    }
    return sumsof(c.region, p, c.t);
}

state stateof(const sums &s) { return fromgibbs(s.g, s.p, s.t, pstarof(s.region), tstarof(s.region), s.region); }

}  // namespace steam::if97::detail
