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

sums sumsof(int region, double p, double t) {
    const double pstar = pstarof(region), tstar = tstarof(region);
    const energy g = region == 1 ? gibbs1(p, t) : region == 2 ? gibbs2(p, t) : gibbs5(p, t);
    const double pi = p / pstar, tau = tstar / t, rt = R * t;
    sums s;
    s.region = region;
    s.g = g;
    s.p = p;
    s.t = t;
    // As fromgibbs.
    s.v = rt * pi * g.fa / (1000 * p);
    s.u = rt * (tau * g.fb - pi * g.fa);
    s.h = rt * tau * g.fb;
    s.s = R * (tau * g.fb - g.f);
    s.cp = -R * tau * tau * g.fbb;
    s.dvdt = s.v * (1 - tau * g.fab / g.fa) / t;
    s.dvdp = s.v * g.faa / (g.fa * pstar);
    s.dhdp = rt * tau * g.fab / pstar;
    return s;
}

state stateof(const sums &s) { return fromgibbs(s.g, s.p, s.t, pstarof(s.region), tstarof(s.region), s.region); }

}  // namespace steam::if97::detail
