// The public routines of the IAPWS-95 model: the range, the inputs and the
// solvers that reach a state from them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <version>

#include <steam/if97.h>

#include "iapws95internal.h"
#include "steam/if97/if97internal.h"

namespace steam::iapws95 {

namespace {

using namespace detail;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double eps = std::numeric_limits<double>::epsilon();

std::string num(double x) {
    char buf[64];
#if __cpp_lib_to_chars >= 201611L
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
#else
    // Without floating-point to_chars (WebAssembly): printf's %g is the same
    // form, and that C library keeps the "C" locale's decimal point.
    return std::string(buf, static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.6g", x)));
#endif
}

std::string range() {
    return "outside the IAPWS-95 range: " + num(tmin) + " to " + num(tmax) + " K (above " + num(tvalid) +
           " K extrapolated) at up to " + num(pmax) + " MPa, in the fluid above the melting and sublimation "
           "curves";
}

// The lowest pressure of the saturation line, at the triple point, MPa.
double ptriple() {
    static const double p = saturated(ttriple)->s.p;
    return p;
}

std::string satrange() {
    return "outside the IAPWS-95 saturation line: " + num(ptriple() * 1e6) + " Pa to " + num(pc) + " MPa, " +
           num(ttriple) + " to " + num(tc) + " K";
}

// Why (p, t) in ice is refused: the curve that bounds the fluid there.
std::string inice(double p, double t, ice phase) {
    std::string why = num(p) + " MPa and " + num(t) + " K lie in " + name(phase) + ": at " + num(t) + " K the ";
    if (phase == ice::Ih)
        return why + "fluid is vapour below the sublimation curve (" + num(sublimation(t)) +
               " MPa) and liquid above the melting curve of ice Ih (" + num(melting(ice::Ih, t)) +
               " MPa), IAPWS R14-08";
    return why + "liquid lies below the melting curve of " + name(phase) + " (" + num(melting(phase, t)) +
           " MPa), IAPWS R14-08";
}

// A failure for (p, t) outside the range, or nullopt within it.
std::optional<failure> outside(double p, double t) {
    if (!(p > 0 && p <= pmax && t >= tmin && t <= tmax)) return failure{"pressure and temperature " + range()};
    if (const auto phase = frozen(p, t)) return failure{inice(p, t, *phase)};
    return std::nullopt;
}

// The same for a state reached from its density, whose pressure carries the
// rounding of the equation (1e-15 of it): within 1e-12 above pmax it is a
// state at pmax, such as the density of a state at pmax gives back.
std::optional<failure> outsidefromdensity(double p, double t) {
    return outside(p > pmax && p <= pmax * (1 + 1e-12) ? pmax : p, t);
}

// A single-phase state with the residual part's factors in delta at its
// density, which its transport and dielectric fields take.
struct solved {
    state s;
    deltafactors d;
};
solved solvedat(double t, double rho) {
    const deltafactors d = factorsofdelta(rho / rhoc);
    return {single(t, rho, d), d};
}

// The state with its transport and dielectric fields, d the residual
// part's factors in delta at its density.
state finished(state s, const deltafactors &d) {
    fillextras(s, d);
    return s;
}

// Whether the state s at a density next to one of the auxiliary saturated
// densities (within rhomargin) lies clearly outside the dome: on its branch
// (dp/drho > 0, on the side of rhoc of that phase) and beyond the auxiliary
// saturation pressure by more than pmargin, above it for the liquid and
// below it for the vapour. Inside the dome p(rho) of each branch goes on
// from its saturated state with the same slope, metastable, to the other
// side of that pressure.
bool clearlysingle(const state &s, const auxsaturation &a) {
    if (!(s.kappat > 0)) return false;
    if (s.rho > rhoc) return s.p > a.p * (1 + pmargin);
    return s.p < a.p * (1 - pmargin);
}

// IF97's density at (p, t), kg/m3, where IF97 covers the state, NaN
// elsewhere: a start within about 1e-4 of this model's, above the critical
// temperature or pressure some Newton steps closer than the solver's own.
double if97density(double p, double t) {
    namespace i97 = if97::detail;
    if (i97::inpt(p, t)) {
        const int region = i97::regionof(p, t);
        if (region == 1) return i97::density1(p, t);
        if (region == 2) return i97::density2(p, t);
    }
    const auto s = if97::ptparts(p, t, 0);
    return s ? s->rho : nan;
}

// The liquid's and the vapour's density at (p, t) below pc, started from
// IF97's where IF97 puts the state in region 1 or 2 (one sum in pi each):
// the vapour's as near as the solver's own start from the second virial
// coefficient and cheaper, the liquid's one Newton step nearer than the
// saturated liquid's density and cheaper than that step.
double liquiddensity(double p, double t) {
    const bool region1 = if97::detail::inpt(p, t) && if97::detail::regionof(p, t) == 1;
    return density(p, t, phase::liquid, region1 ? if97::detail::density1(p, t) : 0);
}
double vapourdensity(double p, double t) {
    const bool region2 = if97::detail::inpt(p, t) && if97::detail::regionof(p, t) == 2;
    return density(p, t, phase::vapour, region2 ? if97::detail::density2(p, t) : 0);
}

// The density at (p, t) in the stable phase.
double stabledensity(double p, double t) {
    if (t >= tc) return density(p, t, phase::fluid, if97density(p, t));
    if (p >= pc) return density(p, t, phase::liquid, if97density(p, t));
    if (const auxrange *c = auxcell(t)) {
        if (p > c->phi * (1 + pmargin)) return liquiddensity(p, t);
        if (p < c->plo * (1 - pmargin)) return vapourdensity(p, t);
    }
    const auxsaturation a = auxpressure(t);
    if (t >= ttriple && std::fabs(p - a.p) <= pmargin * a.p) {
        const auto sat = saturated(t);
        if (!sat) return nan;
        return p >= sat->s.p ? density(p, t, phase::liquid, sat->s.liquid.rho) : vapourdensity(p, t);
    }
    return p > a.p ? liquiddensity(p, t) : vapourdensity(p, t);
}

// The state at quality x of a saturation line whose states carry no extra
// fields yet: those of the state returned alone (a mixture has none).
state atquality(const solvedline &line, double x) {
    if (x == 0) return finished(line.s.liquid, line.liquid);
    if (x == 1) return finished(line.s.vapour, line.vapour);
    return mixture(line.s, x);
}

// Which property an inverse routine solves for along an isobar.
enum class by { enthalpy, entropy };
double valueof(const state &s, by what) { return what == by::enthalpy ? s.h : s.s; }
// Its derivative in temperature along the isobar.
double slopeof(const state &s, by what) { return what == by::enthalpy ? s.cp : s.cp / s.t; }

// The state on the isobar p between ta and tb, K, in phase ph, where the
// property equals value: Newton steps in temperature from start, each
// density from the last, halving the bracket when a step would leave it;
// nullopt where value lies outside the bracket's values.
std::optional<solved> alongisobar(double p, double value, by what, double ta, double tb, double start, phase ph) {
    double t = std::fmin(std::fmax(start, ta), tb), rho = 0;
    auto at = [&](double temp) {
        // Above pc the fluid below tc is liquid.
        const phase branch = ph == phase::fluid && temp < tc ? phase::liquid : ph;
        rho = density(p, temp, branch, rho);
        if (std::isnan(rho)) rho = density(p, temp, branch);
        return solvedat(temp, rho);
    };
    solved s = at(t);
    bool last = false;
    for (int k = 0; k < 100; ++k) {
        if (std::isnan(s.s.rho)) return std::nullopt;
        const double f = valueof(s.s, what) - value;
        if (f == 0) return s;
        (f < 0 ? ta : tb) = t;
        double next = t - f / slopeof(s.s, what);
        const bool newton = next > ta && next < tb;
        if (!newton) next = 0.5 * (ta + tb);
        if (tb - ta <= 4 * eps * tb) return s;
        if (last) return newton ? at(next) : s;
        last = newton && std::fabs(next - t) <= settled * t;
        t = next;
        s = at(t);
    }
    return std::nullopt;
}

// How far a start from IF97's backward equations may lie from the state,
// K (backwardstart).
constexpr double backwardmargin = 1.0;  // K

// The single-phase state at pressure p whose property equals value, by
// Newton's method on density and temperature together from (rho, t), each
// step shortened until its temperature stays within ta..tb; nullopt where
// a step leaves the branch ((dp/drho)_T not positive) or the steps do not
// settle, or where the first step would move the temperature by more than
// within, K.
std::optional<solved> isobarnewton(double p, double value, by what, double rho, double t, double ta, double tb,
                                   double within = std::numeric_limits<double>::infinity()) {
    constexpr double pk = rhoc * R * tc / 1000.0;  // p/(delta z/tau), MPa
    bool last = false;
    for (int k = 0; k < 40; ++k) {
        const double delta = rho / rhoc, tau = tc / t;
        const deltafactors d = factorsofdelta(delta);
        const helmholtz r = residual(d, tau);
        if (last) return solved{fromhelmholtz(t, rho, ideal(delta, tau), r), d};
        // A step on the enthalpy takes the ideal part's slopes in tau alone.
        const helmholtz i = what == by::enthalpy ? idealslopes(tau) : ideal(delta, tau);
        // p and the property with their derivatives in delta and tau.
        const double z = 1.0 + delta * r.phid;
        const double P = pk * delta * z / tau;
        const double Pd = pk * (1.0 + 2.0 * delta * r.phid + delta * delta * r.phidd) / tau;
        const double Pt = pk * delta / tau * (delta * r.phidt - z / tau);
        double F, Fd, Ft;
        if (what == by::enthalpy) {
            F = R * tc * (z / tau + i.phit + r.phit);
            Fd = R * tc * ((r.phid + delta * r.phidd) / tau + r.phidt);
            Ft = R * tc * (delta * r.phidt / tau - z / (tau * tau) + i.phitt + r.phitt);
        } else {
            F = R * (tau * (i.phit + r.phit) - i.phi - r.phi);
            Fd = R * (tau * r.phidt - 1.0 / delta - r.phid);
            Ft = R * tau * (i.phitt + r.phitt);
        }
        if (!(Pd > 0)) return std::nullopt;
        const double e1 = P - p, e2 = F - value, det = Pd * Ft - Pt * Fd;
        double sd = (e1 * Ft - e2 * Pt) / det, st = (Pd * e2 - Fd * e1) / det;
        if (k == 0 && !(std::fabs(st) * t <= within * tau)) return std::nullopt;  // dT = T dtau/tau
        for (int j = 0; j < 60 && !(delta - sd > 0 && tc / (tau - st) >= ta && tc / (tau - st) <= tb); ++j) {
            sd *= 0.5;
            st *= 0.5;
        }
        if (!std::isfinite(sd) || !std::isfinite(st)) return std::nullopt;
        last = std::fabs(sd) <= settled * delta && std::fabs(st) <= settled * tau;
        rho = (delta - sd) * rhoc;
        t = tc / (tau - st);
    }
    return std::nullopt;
}

// IF97's single-phase state at pressure p where the property equals value,
// a start for Newton's method some steps closer than the saturated states
// (within its range IF97 lies within about 1e-3 of this model); nullopt
// outside IF97's range or in its dome.
std::optional<state> if97start(double p, double value, by what) {
    const auto s = what == by::enthalpy ? if97::phparts(p, value, 0) : if97::psparts(p, value, 0);
    if (!s || s->region == 4 || !(s->rho > 0)) return std::nullopt;
    return *s;
}

// Where value lies beside the saturated vapour's at ts, K, as the auxiliary
// line's cell of ts tells below tscreen: -1 below the least over the cell
// (no vapour), 1 at or above it (no liquid: the liquid's values lie below
// it by most of the dome's width), 0 where no cell tells.
int vapourside(double value, by what, double ts) {
    const auxrange *c = ts < tscreen ? auxcell(ts) : nullptr;
    if (!c) return 0;
    return value < (what == by::enthalpy ? c->hvlo : c->svlo) ? -1 : 1;
}

// A start (density, temperature) from IF97's backward equations alone,
// which lie within 25 mK of IF97's own state and so as near this model's
// as that state, for a fraction of its cost, from region first on: region
// 1's temperature with region 1's density from 273.15 to 623.15 K, region
// 2's with region 2's density up to 1073.15 K (for the vapour not below the
// saturated vapour's value, where the auxiliary line's cell of ts tells,
// below tscreen), region 3's temperature and volume between them. On the
// side of the line that the caller asks (liquid below ts, K, vapour above
// it; fluid above pc, ts unused). Nullopt elsewhere (above IF97's 100 MPa,
// region 5). A backward equation outside its region gives temperatures
// that look as good: a region 1 or 2 start is that region's where the
// first Newton step from it moves the temperature by backwardmargin at most
// (checked false), except region 1's in the fluid, where region 1's state
// checks it (above pc more of the values outside region 1 look as good:
// t1ps(25 MPa, 5) is 533 K for a 667 K state); region 3's equations are
// split by subregion boundaries of their own.
struct start {
    double rho, t;
    int region;
    bool checked;
};
std::optional<start> backwardstart(double p, double value, by what, phase ph, double ts, int first) {
    namespace i97 = if97::detail;
    constexpr double margin = backwardmargin;
    if (!(p <= if97::pmax)) return std::nullopt;
    const bool h = what == by::enthalpy;
    static const double p13 = i97::psat(i97::t13);  // where region 3 meets the line, MPa
    const double hi = ph == phase::liquid ? ts : tmax, lo = ph == phase::vapour ? ts : 0.0;
    // Region 1's values at pressures from p13 up lie below its saturated
    // liquid's at t13: along that isotherm (dh/dp)_T = v (1 - T alpha) and
    // (ds/dp)_T = -v alpha are negative.
    static const state top1 = i97::region1(p13, i97::t13);
    if (ph != phase::vapour && first <= 1 && !(ph == phase::fluid && value > valueof(top1, what))) {
        const double t = h ? i97::t1ph(p, value) : i97::t1ps(p, value);
        if (t > if97::tmin + margin && t < std::fmin(hi, i97::t13) - margin) {
            if (ph == phase::liquid) return start{i97::density1(p, t), t, 1, false};
            if (const state s = i97::region1(p, t); std::fabs(valueof(s, what) - value) <= margin * slopeof(s, what))
                return start{s.rho, t, 1, true};
        }
    }
    // Region 2 beyond the line (below p13) or the 2-3 boundary.
    if (ph != phase::liquid && first <= 2 && !(ph == phase::vapour && vapourside(value, what, ts) < 0)) {
        const double t = h ? i97::t2ph(p, value) : i97::t2ps(p, value);
        if (t > lo + margin && t < if97::t25 - margin && (p <= p13 || t > i97::b23t(p) + margin))
            return start{i97::density2(p, t), t, 2, false};
    }
    if (p <= p13) return std::nullopt;
    const i97::tv s = h ? i97::tv3ph(p, value) : i97::tv3ps(p, value);
    if (!(s.t > std::fmax(lo, i97::t13) + margin && s.t < hi - margin && s.v > 0)) return std::nullopt;
    return start{1.0 / s.v, s.t, 3, true};
}

// Newton's method between ta and tb from the backward start on the side
// ph (as backwardstart), from the next region's where the first step
// refuses one. Nullopt where there is no start or the steps do not settle.
std::optional<solved> frombackward(double p, double value, by what, phase ph, double ts, double ta, double tb) {
    for (int first = 1; first <= 3;) {
        const auto b = backwardstart(p, value, what, ph, ts, first);
        if (!b) return std::nullopt;
        const double within = b->checked ? std::numeric_limits<double>::infinity() : backwardmargin;
        if (auto s = isobarnewton(p, value, what, b->rho, b->t, ta, tb, within); s || b->checked) return s;
        first = b->region + 1;
    }
    return std::nullopt;
}

// Whether the state s, from the triple point up, lies clearly outside the
// dome: above tc on its branch, below it beyond the auxiliary line's
// density on its side of rhoc (within rhomargin) and clearly single there.
// Inside the dome IAPWS-95's isotherms can rise again away from the
// saturated densities, so that the pressure alone does not decide.
bool outsidethedome(const state &s) {
    if (s.t >= tc) return s.kappat > 0;
    // The auxiliary line's values at s.t only where the cell of its
    // temperature does not decide.
    const auxrange *c = auxcell(s.t);
    const bool dense = s.rho > rhoc;
    const double least = 1 - rhomargin, most = 1 + rhomargin;
    const bool beyond = dense ? s.rho > auxliquid(s.t) * least
                              : (c && s.rho < c->rhovlo * most) || s.rho < auxvapour(s.t) * most;
    if (!beyond) return false;
    if (s.kappat > 0 && c && (dense ? s.p > c->phi * (1 + pmargin) : s.p < c->plo * (1 - pmargin))) return true;
    return clearlysingle(s, auxpressure(s.t));
}

// The single-phase state at p, ptriple to pc, whose property equals value
// where IF97's backward equations put it clearly on one side of IF97's
// saturation temperature: Newton's method from their start, the state
// taken where it lies clearly outside the dome; nullopt for the rest,
// which the auxiliary line's screen decides.
std::optional<solved> offtheline(double p, double value, by what) {
    const double ts = if97::detail::tsat(p);
    std::optional<solved> s;
    if (vapourside(value, what, ts) <= 0) s = frombackward(p, value, what, phase::liquid, ts, tmin, ts);
    if (!s) s = frombackward(p, value, what, phase::vapour, ts, ts, tmax);
    if (!s || !(s->s.t >= ttriple) || !outsidethedome(s->s)) return std::nullopt;
    return s;
}

result<state> inverse(double p, double value, by what) {
    const char *name = what == by::enthalpy ? "enthalpy" : "entropy";
    if (!std::isfinite(value)) return failure{std::string(name) + " is not a number"};
    if (!(p > 0 && p <= pmax)) return failure{"pressure " + range()};
    // The isobars that cross the dome: the states clearly off it first.
    const bool crossing = p >= ptriple() && p < pc;
    std::optional<solved> s = crossing ? offtheline(p, value, what) : std::nullopt;
    if (crossing && !s) {
        const double ts = auxtemperature(p);
        const auxsaturation a = auxiliary(ts);
        const double al = what == by::enthalpy ? a.hl : a.sl, ag = what == by::enthalpy ? a.hv : a.sv;
        const double margin = screen * (ag - al);
        if (ts < tscreen && value < al - margin) {
            s = frombackward(p, value, what, phase::liquid, ts, tmin, ts);
            if (!s)
                if (const auto start = if97start(p, value, what); start && start->t < ts)
                    s = isobarnewton(p, value, what, start->rho, start->t, tmin, ts);
            if (!s) s = isobarnewton(p, value, what, a.rhol, ts, tmin, ts);
        } else if (ts < tscreen && value > ag + margin) {
            s = frombackward(p, value, what, phase::vapour, ts, ts, tmax);
            if (!s)
                if (const auto start = if97start(p, value, what); start && start->t > ts)
                    s = isobarnewton(p, value, what, start->rho, start->t, ts, tmax);
            if (!s) s = isobarnewton(p, value, what, a.rhov, ts, ts, tmax);
        } else {
            const auto sat = saturatedp(p, ts);
            if (!sat) return failure{"no saturation state found at " + num(p) + " MPa"};
            const state &l = sat->s.liquid, &g = sat->s.vapour;
            const double vl = valueof(l, what), vg = valueof(g, what);
            if (value >= vl && value <= vg) return atquality(*sat, (value - vl) / (vg - vl));
            const double tline = sat->s.t;
            s = value < vl ? isobarnewton(p, value, what, l.rho, tline, tmin, tline)
                           : isobarnewton(p, value, what, g.rho, tline, tline, tmax);
            if (!s && value < vl)
                s = alongisobar(p, value, what, tmin, tline, tline - (vl - value) / slopeof(l, what), phase::liquid);
            else if (!s)
                s = alongisobar(p, value, what, tline, tmax, tline + (value - vg) / slopeof(g, what), phase::vapour);
        }
    } else if (!crossing && p < pc) {
        s = alongisobar(p, value, what, tmin, tmax, tmin, phase::vapour);
    } else if (!crossing) {
        // Above pc: from IF97's backward equations, IF97's state, or the
        // state at tc on the isobar.
        s = frombackward(p, value, what, phase::fluid, tc, tmin, tmax);
        if (!s)
            if (const auto start = if97start(p, value, what))
                s = isobarnewton(p, value, what, start->rho, start->t, tmin, tmax);
        if (!s) {
            const double rho = density(p, tc, phase::fluid);
            if (!std::isnan(rho)) s = isobarnewton(p, value, what, rho, tc, tmin, tmax);
        }
        if (!s) s = alongisobar(p, value, what, tmin, tmax, tc, phase::fluid);
    }
    if (!s || std::fabs(valueof(s->s, what) - value) > 1e-9 * std::fmax(std::fabs(value), 1.0))
        return failure{std::string(name) + " at " + num(p) + " MPa " + range()};
    if (const auto why = outside(p, s->s.t)) return *why;
    s->s.p = p;  // the equation's pressure, within its rounding
    return finished(s->s, s->d);
}

// Which property a routine at fixed density solves for, and its derivative
// in temperature along the isochore.
enum class on { energy, pressure };
double valueof(const state &s, on what) { return what == on::energy ? s.u : s.p; }
double slopeof(const state &s, on what) { return what == on::energy ? s.cv : s.dpdt; }

// The single-phase state at density rho where the property equals value:
// Newton steps in temperature within tmin..tmax, halving the bracket when a
// step would leave it; nullopt where value lies outside it.
std::optional<state> alongisochore(double rho, const deltafactors &d, double value, on what) {
    double ta = tmin, tb = tmax, t = tc;
    state s = single(t, rho, d);
    bool last = false;
    for (int k = 0; k < 200; ++k) {
        const double f = valueof(s, what) - value;
        if (f == 0) return s;
        (f < 0 ? ta : tb) = t;
        double next = t - f / slopeof(s, what);
        const bool newton = next > ta && next < tb;
        if (!newton) next = 0.5 * (ta + tb);
        if (tb - ta <= 4 * eps * tb) break;
        if (last) return newton ? single(next, rho, d) : s;
        last = newton && std::fabs(next - t) <= settled * t;
        t = next;
        s = single(t, rho, d);
    }
    return std::fabs(valueof(s, what) - value) <= 1e-9 * std::fmax(std::fabs(value), 1.0)
               ? std::optional<state>(s) : std::nullopt;
}

// The two-phase state of density rho whose property equals value, where
// one lies between ttriple and tc: the Illinois variant of regula falsi
// over the saturation temperature.
std::optional<state> indome(double rho, double value, on what) {
    const double v = 1.0 / rho;
    auto at = [&](double t) -> std::optional<state> {
        const auto sat = saturated(t);
        if (!sat) return std::nullopt;
        const double vl = sat->s.liquid.v, vg = sat->s.vapour.v;
        if (!(v >= vl && v <= vg)) return std::nullopt;
        return mixture(sat->s, (v - vl) / (vg - vl));
    };
    // The highest temperature at which the dome holds v, by bisection.
    double ta = ttriple, tb = tc - 1e-6;
    if (!at(ta)) return std::nullopt;
    if (!at(tb)) {
        double lo = ta, hi = tb;
        while (hi - lo > 4 * eps * hi) {
            const double mid = 0.5 * (lo + hi);
            (at(mid) ? lo : hi) = mid;
        }
        tb = lo;
    }
    auto sa = at(ta), sb = at(tb);
    if (!sa || !sb) return std::nullopt;
    double fa = valueof(*sa, what) - value, fb = valueof(*sb, what) - value;
    if (fa * fb > 0) return std::nullopt;
    int side = 0;
    for (int k = 0; k < 200 && tb - ta > 1e-12 * tb; ++k) {
        const double t = (ta * fb - tb * fa) / (fb - fa);
        const auto s = at(t);
        if (!s) return std::nullopt;
        const double f = valueof(*s, what) - value;
        if (f == 0) return s;
        if ((f < 0) == (fa < 0)) {
            ta = t, fa = f;
            if (side == -1) fb /= 2;
            side = -1;
        } else {
            tb = t, fb = f;
            if (side == 1) fa /= 2;
            side = 1;
        }
    }
    return at(0.5 * (ta + tb));
}

// The state of density rho whose property equals value.
result<state> isochore(double rho, double value, on what, const char *name) {
    if (!(rho > 0 && std::isfinite(rho) && std::isfinite(value)))
        return failure{std::string(name) + " and density " + range()};
    // Every temperature of the isochore shares the factors in delta.
    const deltafactors d = factorsofdelta(rho / rhoc);
    auto s = alongisochore(rho, d, value, what);
    // The single-phase state is the stable one unless its density lies
    // inside the dome at its temperature.
    // Below the triple point the single-phase state is metastable liquid
    // under a dome reaching down to its pressure, whose state is looked for.
    const bool dome = !s || s->t < ttriple || (s->t < tc && [&] {
        const auto sat = saturated(s->t);
        return sat && rho < sat->s.liquid.rho && rho > sat->s.vapour.rho;
    }());
    if (dome) {
        if (auto m = indome(rho, value, what)) return *m;  // a mixture has no extra fields
        if (!s) return failure{std::string(name) + " at " + num(rho) + " kg/m3 " + range()};
    }
    if (const auto why = outsidefromdensity(s->p, s->t)) return *why;
    return finished(*s, d);
}

}  // namespace

result<state> prho(double p, double rho) {
    if (!(p > 0 && p <= pmax)) return failure{"pressure " + range()};
    return isochore(rho, p, on::pressure, "pressure");
}

result<state> urho(double u, double rho) { return isochore(rho, u, on::energy, "energy"); }

result<state> trho(double t, double rho) {
    if (!(t >= tmin && t <= tmax && rho > 0 && std::isfinite(rho)))
        return failure{"temperature and density " + range()};
    const deltafactors d = factorsofdelta(rho / rhoc);
    const state s = single(t, rho, d);
    // Only a density next to the dome or inside it needs the auxiliary
    // line's pressure. The auxiliary liquid's density lies above rhoc and
    // the vapour's below it, so that a density above rhoc is compared with
    // the liquid's alone, one below it with the vapour's, and both are
    // needed only between the two margins.
    if (t >= ttriple && t < tc) {
        const bool dense = rho >= rhoc;
        double rhol = dense ? auxliquid(t) : nan, rhov = dense ? nan : auxvapour(t);
        const bool near = dense ? rho < rhol * (1 + rhomargin) : rho > rhov * (1 - rhomargin);
        const bool between = dense ? rho <= rhol * (1 - rhomargin) : rho >= rhov * (1 + rhomargin);
        if (near && between) {
            if (dense) rhov = auxvapour(t);
            else rhol = auxliquid(t);
        }
        const bool neither = near && between && rho >= rhov * (1 + rhomargin) && rho <= rhol * (1 - rhomargin);
        if (neither || (near && !clearlysingle(s, auxpressure(t)))) {
            const auto sat = saturated(t);
            if (!sat) return failure{"no saturation state found at " + num(t) + " K"};
            const double vl = sat->s.liquid.v, vg = sat->s.vapour.v, v = 1.0 / rho;
            if (v >= vl && v <= vg) return atquality(*sat, (v - vl) / (vg - vl));
        }
    }
    if (const auto why = outsidefromdensity(s.p, t)) return *why;
    return finished(s, d);
}

result<state> pt(double p, double t) {
    if (const auto why = outside(p, t)) return *why;
    const double rho = stabledensity(p, t);
    if (std::isnan(rho)) return failure{"no density found at " + num(p) + " MPa and " + num(t) + " K"};
    const deltafactors d = factorsofdelta(rho / rhoc);
    state s = single(t, rho, d);
    s.p = p;  // the equation's pressure at rho, within its rounding
    return finished(s, d);
}

result<state> ph(double p, double h) { return inverse(p, h, by::enthalpy); }
result<state> ps(double p, double s) { return inverse(p, s, by::entropy); }

namespace {

// The saturation line at t, K, or p, MPa, whose states carry no extra
// fields yet; nullopt where there is none.
std::optional<solvedline> lineat(double t) {
    if (!(t >= tsatmin && t <= tc)) return std::nullopt;
    return saturated(t);
}
std::optional<solvedline> lineatpressure(double p) {
    if (!(p >= ptriple() && p <= pc)) return std::nullopt;
    return saturatedp(p);
}
// Why there is none.
failure nolineat(double t) {
    if (!(t >= tsatmin && t <= tc)) return failure{"temperature " + satrange()};
    return failure{"no saturation state found at " + num(t) + " K"};
}
failure nolineatpressure(double p) {
    if (!(p >= ptriple() && p <= pc)) return failure{"pressure " + satrange()};
    return failure{"no saturation state found at " + num(p) + " MPa"};
}

// The line with its extra fields, made in place (a line is two states).
result<saturation> finishedline(solvedline &line) {
    fillextras(line);
    return result<saturation>(std::in_place, [&]() -> saturation { return line.s; });
}

}  // namespace

result<state> tx(double t, double x) {
    if (!(x >= 0 && x <= 1)) return failure{"quality outside 0 to 1"};
    const auto line = lineat(t);
    if (!line) return nolineat(t);
    return atquality(*line, x);
}

result<state> px(double p, double x) {
    if (!(x >= 0 && x <= 1)) return failure{"quality outside 0 to 1"};
    const auto line = lineatpressure(p);
    if (!line) return nolineatpressure(p);
    return atquality(*line, x);
}

result<saturation> satbytemperature(double t) {
    auto line = lineat(t);
    if (!line) return nolineat(t);
    return finishedline(*line);
}

result<saturation> satbypressure(double p) {
    auto line = lineatpressure(p);
    if (!line) return nolineatpressure(p);
    return finishedline(*line);
}

}  // namespace steam::iapws95
