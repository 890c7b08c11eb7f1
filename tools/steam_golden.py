#!/usr/bin/python3
"""Golden values for tests/steam/golden_test.cpp.

Evaluates a few property routines a second time, written out by hand from the
correlations (not from the C++ sources), with the same order of operations:
every power as exp(y * log(x)), each partial sum held in a double, left to
right.  Python floats are IEEE doubles and math.log / math.exp call the C
library, so the results must match the C++ library bit for bit.  Prints the
rows of the two tables (one and two arguments) with C++ hex-float literals.
"""
from math import exp, log

TC = 647.3


def xpow(x, y):
    return exp(y * log(x))


def tau(t):
    return (TC - t) / TC


def powerseries(t, scale, k0, g):
    x = tau(t)
    s = k0
    for i, gi in enumerate(g, start=1):
        s = s + gi * xpow(x, float(i))
    return scale * s


def criticalpoint(t, scale, k0, k1, k2, k3, g):
    x = tau(t)
    s = k0 + k1 * xpow(x, 0.3333333333333333)
    s = s + k2 * xpow(x, 0.8333333333333334)
    s = s + k3 * xpow(x, 0.875)
    for i, gi in enumerate(g, start=1):
        s = s + gi * xpow(x, float(i))
    return scale * s


def calcpsat(t):
    a = [10.4592, -0.00404897, -4.1752e-05, 3.6851e-07, -1.0152e-09,
         8.6531e-13, 9.03668e-16, -1.9969e-18, 7.79287e-22, 1.91482e-25]
    s = -3968.06 / (t - 39.5735)
    for i, ai in enumerate(a):
        s = s + ai * xpow(t, float(i))
    return exp(s)


def calctsat(p):
    if 0.000611 <= p < 12.33:
        c1, c2, c3 = 42.6776, -3892.7, -9.48654
    elif 12.33 <= p <= 22.1:
        c1, c2, c3 = -387.592, -12587.5, -15.2578
    else:
        raise ValueError(p)
    return c2 / (log(p) + c3) + c1


def calcvf(t):
    d = [-3.888614, 2.0582238, -2.0829991, 0.8218, 0.47549742, 0.0, 0.0]
    return criticalpoint(t, 1.0, 1.0, -1.9153882, 12.015186, -7.8464025, d) * 0.003155


def calcvg(t):
    p = calcpsat(t)
    d = [-8.9751114, -0.4384553, -19.179576, 36.765319, -19.462437, 0.0, 0.0]
    s = criticalpoint(t, 1.0, 1.0, 1.6351057, 52.584599, -44.694653, d)
    return ((s * 22.089) * 0.003155) / p


def calchf(t):
    if 273.16 <= t < 300.0:
        return powerseries(t, 2099.3, 0.0, [624.698837, -2343.85369, -9508.12101, 71628.7928,
                                            -163535.221, 166531.093, -64785.4585])
    if 300.0 <= t < 600.0:
        return powerseries(t, 2099.3, 0.8839230108, [-2.67172935, 6.22640035, -13.1789573,
                                                     -1.91322436, 68.7937653, -124.819906,
                                                     72.1435404])
    return criticalpoint(t, 2099.3, 1.0, -0.441057805, -5.52255517, 6.43994847,
                         [-1.64578795, -1.30574143])


def calchfg(t):
    return criticalpoint(t, 2500.9, 0.0, 0.77922, 4.62668, -1.07931,
                         [-3.87446, 2.94553, -8.06395, 11.5633, -6.02884, 0.0, 0.0])


def calchg(t):
    return criticalpoint(t, 2099.3, 1.0, 0.45787434, 5.08441288, -1.48513244,
                         [-4.81351884, 2.69411792, -7.39064542, 10.4961689, -5.46840036,
                          0.0, 0.0])


def calcsf(t):
    if 273.16 <= t < 300.0:
        return powerseries(t, 4.4289, 0.0, [-1836.92956, 14706.63552, -43146.6046, 48606.6733,
                                            7997.5096, -58333.9887, 33140.0718])
    if 300.0 <= t < 600.0:
        return powerseries(t, 4.4289, 0.912762917, [-1.75702956, 1.68754095, 5.82215341,
                                                    -63.3354786, 188.076546, -252.344531,
                                                    128.058531])
    return criticalpoint(t, 4.4289, 1.0, -0.32481765, -2.990556709, 3.23419,
                         [-0.678067859, -1.91910364])


def calcsg(t):
    return criticalpoint(t, 4.4289, 1.0, 0.377391, -2.78368, 6.93135,
                         [-4.34839, 1.34672, 1.75261, -6.22295, 9.99004, 0.0, 0.0])


def calcv(p, t):
    ts = calctsat(p)
    s = 0.0
    for i, ai in enumerate([-3.741378, -0.0047838281, 1.5923434e-05]):
        s = ai * xpow(ts, float(i)) + s
    e1 = exp(s)
    e2 = exp((ts - t) / 40.0)
    w = (0.022 - e1) * e2 / (10 * p)
    u = 0.000461631 * t / p + w
    return u - 0.0527993 * exp(-0.00375928 * t)


def calch(p, t):
    ts = calctsat(p)
    q = ts * ts
    h = [[2041.21, -40.40021, -0.48095],
         [1.610693, 0.05472051, 0.0007517537],
         [0.0003383117, -1.975736e-05, -2.87409e-07]]
    hk = [(r[1] * p + r[0]) + r[2] * p * p for r in h]
    dv = ((-16.99419 * ts + 1707.82) + 0.062746295 * q + -0.00010284259 * q * ts
          + 6.4561298e-08 * q * q)
    s = 0.0
    for i in range(3):
        s = hk[i] * xpow(t, float(i)) + s
    return s - dv * exp((ts - t) / 45.0)


def calcs(p, t):
    ts = calctsat(p)
    s1 = 0.0
    for i, ci in enumerate([4.6162961, 0.01039008, -9.873085e-06, 5.43411e-09, -1.170465e-12]):
        s1 = ci * xpow(t, float(i)) + s1
    s1 = -0.4650306 * log(p * 10.0 + 0.001) + s1
    s2 = 0.0
    for i, ei in enumerate([1.777804, -0.01802468, 6.854459e-05, -1.184424e-07, 8.142201e-11]):
        s2 = ei * xpow(ts, float(i)) + s2
    return s1 - s2 * exp((ts - t) / 85.0)


TEMPERATURES = (283.7, 437.9, 588.8, 633.1)  # low, middle, middle and high pieces
PRESSURES = (0.0123, 2.7, 12.7, 17.5)
STATES = ((0.0123, 326.4), (0.35, 413.7), (0.35, 450.5), (2.7, 503.3), (2.7, 611.3),
          (17.5, 629.2), (17.5, 705.9))  # near saturation and well above
CASES = ([("calcpsat", calcpsat, (t,)) for t in TEMPERATURES]
         + [("calctsat", calctsat, (p,)) for p in PRESSURES]
         + [(f.__name__, f, (t,)) for f in (calcvf, calcvg, calchf, calchfg, calchg, calcsf, calcsg)
            for t in TEMPERATURES]
         + [(f.__name__, f, s) for f in (calcv, calch, calcs) for s in STATES])

for arity in (1, 2):
    print(f"// {arity} argument(s)")
    for name, f, args in CASES:
        if len(args) == arity:
            a = ", ".join(repr(x) for x in args)
            print(f'    {{"{name}", steam::{name}, {a}, {f(*args).hex()}}},')
