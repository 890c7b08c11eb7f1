// Transport properties and surface tension of water and steam from the IAPWS
// releases, in the forms those releases give for industrial use with IF97:
//   viscosity             IAPWS R12-08, mu = mu0 mu1 (the critical factor mu2
//                         is 1, as the release recommends for industrial use)
//   thermal conductivity  IAPWS R15-11, lambda = lambda0 lambda1 + lambda2,
//                         the critical enhancement lambda2 in the release's
//                         industrial form: zeta at T from IF97's
//                         (drho/dp)_T, zeta at the reference temperature
//                         from the release's polynomial
//   surface tension       IAPWS R1-76(2014)
//
// Arguments in the units of steam/if97.h: density kg/m3, temperature K,
// pressure MPa, heat capacities kJ/(kg K), isothermal compressibility 1/MPa,
// viscosity Pa s. Every function is pure. Outside its release's range the
// viscosity and the conductivity return the correlation's extrapolation (the
// functions that fill a state ask ...covers() first); the surface tension
// returns NaN. Internal to the library, not installed.
#pragma once

#include <steam/if97.h>

namespace steam::if97 {

// ---------------------------------------------------------------------------
// Ranges

// Lowest temperature of the viscosity and conductivity on IF97 states, K:
// IF97's own bound. Both releases start at the melting curve, which within
// IF97's pressures lies between 273.15 K and the triple point, 273.16 K; the
// liquid in that hundredth of a kelvin is supercooled, and there the
// correlations are used as extrapolated.
inline constexpr double transport_tmin = tmin;
// R12-08: up to 1173.15 K at pressures to 300 MPa (lower temperatures only
// above 300 MPa, to 1000 MPa, beyond IF97's 100 MPa).
inline constexpr double viscosity_tmax = 1173.15;  // K
inline constexpr double viscosity_pmax = 300.0;    // MPa
// R15-11: up to 1173.15 K at pressures to 100 MPa (lower temperatures only
// above 100 MPa, beyond IF97).
inline constexpr double conductivity_tmax = 1173.15;  // K
inline constexpr double conductivity_pmax = 100.0;    // MPa
// R1-76(2014): the saturation line from the triple point to the critical
// point, K.
inline constexpr double surfacetension_tmin = 273.16;
inline constexpr double surfacetension_tmax = tc;

// Whether the release covers the fluid state at pressure p, MPa, and
// temperature t, K.
bool viscositycovers(double p, double t);
bool conductivitycovers(double p, double t);
// Whether R1-76 covers the saturation temperature t, K.
bool surfacetensioncovers(double t);

// ---------------------------------------------------------------------------
// What the viscosity and the conductivity share

// The factors of both releases (dimensionless): the dilute-gas factors mu0
// and lambda0, and the exponents of the finite-density factors, mu1 =
// exp(xmu) and lambda1 = exp(xlambda).
struct transportfactors {
    double mu0, lambda0, xmu, xlambda;
};
// The factors at density rho, kg/m3, and temperature t, K: mu0 and lambda0
// are what viscosity0 and conductivity0 return, exp(xmu) and exp(xlambda)
// what viscosity1 and conductivity1 return.
transportfactors transportfactorsof(double rho, double t);

// ---------------------------------------------------------------------------
// Viscosity, R12-08

// Dilute-gas factor mu0 of temperature t, K (dimensionless; mu* = 1e-6 Pa s).
double viscosity0(double t);
// Finite-density factor mu1 at density rho, kg/m3, and temperature t, K.
double viscosity1(double rho, double t);
// Viscosity, Pa s, without the critical factor: 1e-6 mu0 mu1.
double viscosity(double rho, double t);
// The same from the factors f of transportfactorsof.
double viscosity(const transportfactors &f);

// ---------------------------------------------------------------------------
// Thermal conductivity, R15-11

// Dilute-gas factor lambda0 of temperature t, K (dimensionless;
// lambda* = 1e-3 W/(m K)).
double conductivity0(double t);
// Finite-density factor lambda1 at density rho, kg/m3, and temperature t, K.
double conductivity1(double rho, double t);
// (drho/dp)_T at the reference temperature 1.5 Tc, kg/(m3 MPa), at density
// rho, kg/m3: the release's polynomial for industrial use.
double drhodpreference(double rho);
// Critical enhancement lambda2 (dimensionless, as lambda0 and lambda1) at
// density rho, kg/m3, and temperature t, K, from the state's isobaric and
// isochoric heat capacities cp, cv, kJ/(kg K), isothermal compressibility
// kappat, 1/MPa, and viscosity mu, Pa s. Zero where the state is far from
// the critical point.
double conductivity2(double rho, double t, double cp, double cv, double kappat, double mu);
// The same from the state's correlation length xi, nm (0 where Delta chi is
// not positive), which the viscosity's critical factor of a formulation for
// general and scientific use shares.
double conductivity2xi(double rho, double t, double cp, double cv, double mu, double xi);
// Thermal conductivity, W/(m K): 1e-3 (lambda0 lambda1 + lambda2), the
// arguments as for conductivity2.
double conductivity(double rho, double t, double cp, double cv, double kappat, double mu);

// ---------------------------------------------------------------------------
// Surface tension, R1-76(2014)

// Surface tension of the saturated liquid, N/m, at saturation temperature t,
// K; NaN outside surfacetension_tmin..surfacetension_tmax.
double surfacetension(double t);

// ---------------------------------------------------------------------------
// The transport fields of states

// Fills mu, nu, k, alpha, pr and transport of s from its p, t, rho, cp, cv,
// kappat and region. A field is NaN where its release does not cover the
// state, inside the saturation dome (region 4 with 0 < x < 1), and where an
// argument it needs is not a finite positive number (at the critical point
// kappat is infinite and so would be k); transport is true when all five
// are numbers.
void filltransport(state &s);
// Fills both phases of s and its surface tension.
void filltransport(saturation &s);

}  // namespace steam::if97
