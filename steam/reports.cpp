// The two state reports, in British units: superheated steam from pressure
// and enthalpy with its density derivatives, and wet steam from saturation
// temperature and enthalpy.
#include "steam.h"

namespace steam {

double phstate(double p) {
    const double ts = calctsat(p);
    const double t = rtbis(hdiff, hkjkg, ts, 3.0 * ts, 1e-06);
    m3kg2ft3lb = m3kg2ft3lb_value;
    kj2btu = kj2btu_value;
    const double vb = calcv(p, t) * m3kg2ft3lb;
    const double h = calch(p, t);
    const double sb = calcs(p, t) * kj2btu * 5.0 / 9.0;
    const double tf = (t - 273.15) * 9.0 / 5.0 + 32.0;
    print("\nFor T = %lf °F and  P = %lf psia:", {tf, p / psi2mpa});
    print("\n     Density          r = %lf  lb/ft3  ", {1 / vb});
    print("\n     Enthalpy         h = %lf  BTU/lb  ", {h * kj2btu});
    print("\n     Entropy          s = %lf  BTU/lb°R", {sb});
    drdh(p, t);
    drdp(h, t);
    return tf;
}

void drdh(double p, double t) {
    const double hlo = hkjkg - 0.5 / kj2btu;
    tkelvin = rtbis(hdiff, hlo, t - 100, t + 100, 1e-06);
    const double rho1 = 1 / (calcv(p, tkelvin) * m3kg2ft3lb);
    const double hhi = hkjkg + 0.5 / kj2btu;
    tkelvin = rtbis(hdiff, hhi, t - 100, t + 100, 1e-06);
    const double rho2 = 1 / (calcv(p, tkelvin) * m3kg2ft3lb);
    print("\n     dr/dh            αh = %lf", {rho2 - rho1});
}

void drdp(double h, double t) {
    const double p0 = pmpa;
    pmpa = p0 - 1 * psi2mpa;
    tkelvin = rtbis(hdiff, h, t - 100, t + 100, 1e-06);
    const double rho1 = 1 / (calcv(pmpa, tkelvin) * m3kg2ft3lb);
    pmpa = p0 + 1 * psi2mpa;
    tkelvin = rtbis(hdiff, h, t - 100, t + 100, 1e-06);
    const double rho2 = 1 / (calcv(pmpa, tkelvin) * m3kg2ft3lb);
    print("\n     dr/dp            αp =  %lf", {(rho2 - rho1) / 2.0});
}

void wetstate(double ts, double h) {
    print("\nts=%lf h=%lf", {ts, h});
    const double hf = calchf(ts) * kj2btu;
    const double hfg = calchfg(ts) * kj2btu;
    const double vf = calcvf(ts) * m3kg2ft3lb;
    const double vg = calcvg(ts) * m3kg2ft3lb;
    const double vfg = vg - calcvf(ts) * m3kg2ft3lb;
    print("\nhf=%lf hfg=%lf", {hf, hfg});
    print("\nvf=%lf vfg=%lf", {vf, vfg});
    const double ha = h - 1.0 / kj2btu;
    const double xa = (ha - hf) / hfg;
    const double va = xa * vfg + vf;
    const double rhoa = 1 / va;
    print("\nx=%lf v=%lf r1=%lf", {xa, va, rhoa});
    const double hb = h + 1.0 / kj2btu;
    const double xb = (hb - hf) / hfg;
    const double vb = xb * vfg + vf;
    const double rhob = 1 / vb;
    print("\nx=%lf v=%lf r2=%lf", {xb, vb, rhob});
    print("\n     dr/dh            αh = %lf", {rhob - rhoa});
}

}  // namespace steam
