// Internal equations of the IAPWS-95 model: the dimensionless Helmholtz
// energy and its derivatives, the properties of a state from it, the
// auxiliary saturation equations, the melting and sublimation curves and
// the transport properties in their forms for general and scientific use.
// Not installed; callers use <steam/iapws95.h>.
//
// Units as in the public header: MPa, K, kg/m3, kJ/kg, kJ/(kg K).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include <steam/iapws95.h>

namespace steam::iapws95::detail {

// The library's own exponential and logarithms (expof, lnof, lnonepof) over
// a value type: double, or two lanes (twolanes) where a few are evaluated
// together.
#include "steam/elementary-inl.h"

// Reference constants (R6-95(2018), Eqs. (1) to (3)).
inline constexpr double R = 0.46151805;  // specific gas constant, kJ/(kg K)
using iapws95::tc, iapws95::rhoc, iapws95::pc;

// Newton's method converges quadratically: once a solver's steps are below
// this, relative, one more step reaches the rounding of its equations and
// the iteration ends there.
inline constexpr double settled = 1e-7;

// Within this relative distance of the auxiliary equations' saturation
// pressure, or density, a state's phase is decided on the saturation line of
// the formulation itself; farther, the auxiliary equations decide: they lie
// within 7.2e-5 of it in pressure and 7.5e-3 in density (1e-3 K below tc)
// from the triple point to 1e-6 K below tc.
inline constexpr double pmargin = 2e-4;
inline constexpr double rhomargin = 2e-2;

// Below this auxiliary saturation temperature an enthalpy or entropy at
// least screen of the width of the dome outside the auxiliary line's values
// is taken as single-phase without solving the line itself: the auxiliary
// enthalpies and entropies lie within 1.5e-3 of that width of the
// formulation's there.
inline constexpr double tscreen = 640.0;  // K
inline constexpr double screen = 1e-2;

// A dimensionless Helmholtz energy phi(delta, tau), delta = rho/rhoc and
// tau = tc/T, with its first and second derivatives, as the release writes
// them: phid = dphi/ddelta, phitt = d2phi/dtau2, phidt = d2phi/ddelta dtau.
struct helmholtz {
    double phi, phid, phidd, phit, phitt, phidt;
};

// The ideal-gas part phi0 (R6-95(2018), Eq. (5), Table 1) and the residual
// part phir (Eq. (6), Table 2), with their derivatives (Tables 4 and 5).
helmholtz ideal(double delta, double tau);
helmholtz residual(double delta, double tau);
// The residual part's phi, phid and phidd alone, the rest zero: what the
// pressure, its slope in density and the Gibbs energy at fixed tau need.
helmholtz residualdelta(double delta, double tau);
// The same along one isotherm, its factors in tau computed once: for each
// group of terms 1 to 51 of one power of delta and one exponential
// exp(-delta^c) the sum of their n tau^t, and the Gaussian terms' n tau^t
// and beta (tau - gamma)^2.
inline constexpr std::size_t residualgroups = 31;
struct taufactors {
    double tau;
    double group[residualgroups];
    double bell[3], bellexponent[3];
};
taufactors factorsof(double tau);
helmholtz residualdelta(double delta, const taufactors &f);
// The residual part's factors in delta alone at one density, which its
// values at every temperature share: the powers of delta and exp(-delta^c)
// of the exponential terms (c = 1, 2, 3, 4, 6). The whole part and its
// delta-derivatives from them.
struct deltafactors {
    double delta;
    std::array<double, 16> power;  // delta^0 to delta^15
    std::array<double, 5> E;
};
deltafactors factorsofdelta(double delta);
helmholtz residual(const deltafactors &d, double tau);
helmholtz residualdelta(const deltafactors &d, const taufactors &f);

// The limit of phir_delta as delta goes to 0 at tau: the second virial
// coefficient times rhoc.
double secondvirial(double tau);

// The ideal-gas part without its ln delta: the terms in tau alone, which a
// solver at fixed temperature computes once. phi, phit and phitt are set;
// the rest are zero. The whole part at delta from them.
helmholtz idealtau(double tau);
helmholtz ideal(double delta, const helmholtz &tauonly);
// Its phit and phitt alone (the rest zero), without the logarithms: what a
// Newton step on the enthalpy needs of it.
helmholtz idealslopes(double tau);

// The saturation line from the auxiliary equations of IAPWS SR1-86(1992)
// at temperature t, K, from the triple point to the critical point: the
// saturation pressure, its slope and the densities, enthalpies and
// entropies of both phases, within the supplementary release's stated
// tolerances of IAPWS-95.
struct auxsaturation {
    double p;           // MPa
    double dpdt;        // MPa/K
    double rhol, rhov;  // kg/m3
    double hl, hv;      // kJ/kg
    double sl, sv;      // kJ/(kg K)
};
auxsaturation auxiliary(double t);
// The two densities alone (the rest zero), for the solvers' starts; the
// pressure and its slope alone; each density alone, kg/m3.
auxsaturation auxdensities(double t);
auxsaturation auxpressure(double t);
double auxliquid(double t);
double auxvapour(double t);
// The auxiliary equations' saturation temperature at pressure p, MPa, K,
// by Newton's method on ln p (above tc where p is above pc).
double auxtemperature(double p);
// Over the cell of temperatures that holds t, K, from tmin to tc, the
// least and greatest auxiliary saturation pressure, MPa, and the least
// vapour density, kg/m3, widened by a margin far above their rounding (both
// rise with t, so that over a cell each lies between its values at the
// cell's ends; the liquid's density does not: it has its maximum near 277
// K); and the least saturated vapour's enthalpy, kJ/kg, and entropy, kJ/(kg
// K), less screen of the dome's width (the vapour's enthalpy has a maximum
// and no minimum, its entropy falls, so that the least is at an end; below
// tscreen the formulation's lie above these). Made at the first call. Most
// states lie clearly on one side of the line without its values at their
// own temperature. Null outside those temperatures.
struct auxrange {
    double plo, phi, rhovlo;
    double hvlo, svlo;
};
const auxrange *auxcell(double t);

// The phases of ice whose melting curves bound the liquid (IAPWS
// R14-08(2011)).
enum class ice { Ih, III, V, VI, VII };
// The name the release gives the phase: "ice Ih", ...
const char *name(ice phase);
// The melting pressure of the phase at temperature t, K, MPa; NaN outside
// the curve's temperatures (Ih 251.165 K to 273.16 K, III to 256.164 K, V to
// 273.31 K, VI to 355 K, VII to 715 K).
double melting(ice phase, double t);
// The sublimation pressure at temperature t, K, MPa; NaN outside 50 K to
// 273.16 K.
double sublimation(double t);
// The ice whose field holds pressure p, MPa, and temperature t, K, from
// 251.165 K up (the lowest temperature of the melting curves); none where
// the fluid is stable.
std::optional<ice> frozen(double p, double t);

}  // namespace steam::iapws95::detail

namespace steam::iapws95::detail {

// A state from its temperature t, K, density rho, kg/m3, and the two parts
// of its Helmholtz energy (R6-95(2018), Table 3), region 0, without the
// dielectric constant and transport properties.
state fromhelmholtz(double t, double rho, const helmholtz &ideal, const helmholtz &residual);
// The same, the parts computed here (from the residual part's factors in
// delta d at rho).
state single(double t, double rho);
state single(double t, double rho, const deltafactors &d);
// The state inside the dome at quality x between the saturated states.
state mixture(const saturation &sat, double x);
// Every field NaN but p, t and region.
state blank(double p, double t, int region);

// The pressure at temperature t, K, and density rho, kg/m3, with its
// derivative (dp/drho)_T, MPa/(kg/m3), from the residual part alone.
struct isotherm {
    double p, dpdrho;
};
isotherm pressure(double t, double rho);
// The same along the isotherm t whose factors in tau are f.
isotherm pressure(double t, double rho, const taufactors &f);
isotherm pressure(double t, double rho, const deltafactors &d, const taufactors &f);

// The phase whose density a solver looks for at given p and T.
enum class phase { liquid, vapour, fluid };
// The density at pressure p, MPa, and temperature t, K, on the branch of
// the phase (fluid: above tc, where p(rho) rises throughout), from start,
// kg/m3 (0: the solver's own start). The liquid is found by Newton steps
// from above its root and the vapour from below, where p(rho) is convex and
// concave, so that neither can leave its branch; NaN where no density was
// found.
double density(double p, double t, phase ph, double start = 0);

// A saturation line whose states carry no transport or dielectric fields
// yet, with the residual part's factors in delta at each phase's density,
// which those fields take.
struct solvedline {
    solvedline() {}  // made field by field, in place
    saturation s;
    deltafactors liquid, vapour;
};
// The saturation line at temperature t, K, tmin..tc, or pressure p, MPa,
// from the auxiliary equations' start (by pressure from their temperature
// t at p, K, where the caller has it); nullopt where the iteration does not
// settle.
std::optional<solvedline> saturated(double t);
std::optional<solvedline> saturatedp(double p);
std::optional<solvedline> saturatedp(double p, double t);

// The transport fields (viscosity R12-08 with its critical enhancement,
// thermal conductivity R15-11 with its critical enhancement from this
// model) and the dielectric constant of a state, of both phases and the
// surface tension of a saturation line.
void fillextras(state &s);
// The same, d the residual part's factors in delta at the state's density
// (of each phase's).
void fillextras(state &s, const deltafactors &d);
void fillextras(solvedline &line);
// An upper bound of (dp/drho)_T, MPa/(kg/m3), at the conductivity's and the
// viscosity's reference temperature 1.5 tc and density rho, kg/m3, from a
// table of its values along that isotherm (infinity beyond the table, up
// to five times rhoc): the state's Delta chi is negative wherever its
// (drho/dp)_T is clearly below the inverse of this times TR/tr.
double referencebound(double rho);

}  // namespace steam::iapws95::detail
