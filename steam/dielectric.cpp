// Static dielectric constant (IAPWS R8-97): the Harris-Alder g factor of
// equation 2 and the permittivity of equation 1.
#include <steam/dielectric.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace steam {

namespace {

// Table 1: g = 1 + sum_{h=1..11} N_h delta^i_h tau^j_h
//            + N_12 delta (T/228 K - 1)^-1.2,
// delta = rho/322 kg/m3, tau = 647.096 K/T.
constexpr int ih[] = {1, 1, 1, 2, 3, 3, 4, 5, 6, 7, 10};
constexpr double jh[] = {0.25, 1, 2.5, 1.5, 1.5, 2.5, 2, 2, 5, 0.5, 10};
constexpr double Nh[] = {0.978224486826,     -0.957771379375,    0.237511794148,     0.714692244396,
                         -0.298217036956,    -0.108863472196,    0.949327488264e-1,  -0.980469816509e-2,
                         0.165167634970e-4,  0.937359795772e-4,  -0.123179218720e-9};
constexpr double N12 = 0.196096504426e-2;
constexpr double rhoc = 322.0;     // kg/m3
constexpr double tc = 647.096;     // K
constexpr double tg = 228.0;       // pole of the last term, K

// Table 2 (the constants of the release).
constexpr double alpha = 1.636e-40;        // mean molecular polarizability, C2/(J m2)
constexpr double mu = 6.138e-30;           // molecular dipole moment, C m
constexpr double NA = 6.0221367e23;        // Avogadro's number, 1/mol
constexpr double kB = 1.380658e-23;        // Boltzmann's constant, J/K
constexpr double M = 0.018015268;          // molar mass, kg/mol
constexpr double c = 299792458.0;          // speed of light, m/s
constexpr double pi = 3.14159265358979323846;
constexpr double eps0 = 1 / (4e-7 * pi * c * c);  // permittivity of vacuum, C2/(J m)

}  // namespace

double dielectric(double rho, double t) {
    if (!(rho > 0 && t > tg)) return std::numeric_limits<double>::quiet_NaN();
    // What does not wait for the g factor first: its powers, 1/T, B and
    // 1/(4 - 4 B), so that the chain from the sum to the result is short.
    const double delta = rho * (1 / rhoc), tau = tc / t, byt = 1 / t;
    // The powers by multiplication: delta^i_h, and tau^j_h from tau^(1/4)
    // and tau^(1/2) (every j_h is a multiple of 1/4).
    const double d2 = delta * delta, d3 = d2 * delta, d4 = d2 * d2, d5 = d4 * delta, d10 = d5 * d5;
    const double t05 = std::sqrt(tau), t025 = std::sqrt(t05), t15 = tau * t05, t2 = tau * tau,
                 t25 = t2 * t05, t5 = t25 * t25;
    const double d[] = {delta, delta, delta, d2, d3, d3, d4, d5, d3 * d3, d4 * d3, d10};
    const double e[] = {t025, tau, t25, t15, t15, t25, t2, t2, t5, t05, t5 * t5};
    // Which powers those are, against the table.
    static_assert([] {
        constexpr int i[] = {1, 1, 1, 2, 3, 3, 4, 5, 6, 7, 10};
        constexpr double j[] = {0.25, 1, 2.5, 1.5, 1.5, 2.5, 2, 2, 5, 0.5, 10};
        for (std::size_t k = 0; k < std::size(ih); ++k)
            if (i[k] != ih[k] || j[k] != jh[k]) return false;
        return std::size(i) == std::size(ih);
    }());
    // Equations 3 and 4 with the density in mol/m3, rho/M: A = a rho g / T
    // and B = b rho.
    constexpr double a = NA * mu * mu / (M * eps0 * kB), b = NA * alpha / (3 * eps0 * M);
    const double B = b * rho, byfour = 1 / (4 - 4 * B), arhot = a * rho * byt;
    // g in two chains of additions, the terms in table order taken in turn;
    // (T/228 K - 1)^-1.2 as exp(-1.2 ln), two calls cheaper than one pow.
    double g2[2] = {1, N12 * delta * std::exp(-1.2 * std::log(t / tg - 1))};
    for (std::size_t k = 0; k < std::size(Nh); ++k) g2[k % 2] += Nh[k] * d[k] * e[k];
    const double A = arhot * (g2[0] + g2[1]);
    return (1 + A + 5 * B + std::sqrt(9 + 2 * A + 18 * B + A * A + 10 * A * B + 9 * B * B)) * byfour;
}

}  // namespace steam
