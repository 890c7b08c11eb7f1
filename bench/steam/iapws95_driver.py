"""Times python3-iapws's IAPWS95 on the states that bench_iapws95 measures.

Prints one line per operation: its name and the time of the IAPWS95 object
(which computes every property, the transport properties with them), in ns
per state, the best of three runs.
"""
import timeit
import warnings

from iapws import IAPWS95

OPERATIONS = {
    "trho_liquid": lambda: IAPWS95(T=300, rho=996.556),
    "trho_vapour": lambda: IAPWS95(T=500, rho=4.532),
    "trho_supercritical": lambda: IAPWS95(T=900, rho=52.615),
    "pt_liquid": lambda: IAPWS95(P=10, T=300),
    "pt_vapour": lambda: IAPWS95(P=1, T=500),
    "pt_supercritical": lambda: IAPWS95(P=25, T=700),
    "sat_300K": lambda: IAPWS95(T=300, x=0.5),
    "sat_500K": lambda: IAPWS95(T=500, x=0.5),
    "sat_640K": lambda: IAPWS95(T=640, x=0.5),
    "ph_liquid": lambda: IAPWS95(P=10, h=500),
    "ph_vapour": lambda: IAPWS95(P=1, h=3000),
    "ph_wet": lambda: IAPWS95(P=1, h=2000),
    "ph_supercritical": lambda: IAPWS95(P=25, h=2500),
    "ps_liquid": lambda: IAPWS95(P=10, s=1.5),
    "ps_vapour": lambda: IAPWS95(P=1, s=7),
    "ps_wet": lambda: IAPWS95(P=1, s=5),
    "ps_supercritical": lambda: IAPWS95(P=25, s=5),
}


def nanoseconds(f):
    number = 5
    return min(timeit.repeat(f, number=number, repeat=3)) / number * 1e9


warnings.simplefilter("ignore")
for name, f in OPERATIONS.items():
    print(name, f"{nanoseconds(f):.0f}")
