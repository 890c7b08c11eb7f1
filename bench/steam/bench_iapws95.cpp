// Cost of the IAPWS-95 model's operations, each beside the same state
// through python3-iapws's IAPWS95 (iapws95_driver.py), and beside its floor:
// the Helmholtz energy's two parts with their derivatives at one (T, rho),
// the least any state costs. At the end each operation's median time is
// printed with its ratios and its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <steam/iapws95.h>

#include "medians.h"
#include "steam/iapws95/iapws95internal.h"

namespace {

namespace iapws95 = steam::iapws95;
namespace detail = steam::iapws95::detail;

// Every property, the transport properties and the dielectric constant
// with them.
void trho_liquid(benchmark::State &s) { run(s, iapws95::trho, 300, 996.556); }
void trho_vapour(benchmark::State &s) { run(s, iapws95::trho, 500, 4.532); }
void trho_supercritical(benchmark::State &s) { run(s, iapws95::trho, 900, 52.615); }
void pt_liquid(benchmark::State &s) { run(s, iapws95::pt, 10, 300); }
void pt_vapour(benchmark::State &s) { run(s, iapws95::pt, 1, 500); }
void pt_supercritical(benchmark::State &s) { run(s, iapws95::pt, 25, 700); }
void sat_300K(benchmark::State &s) {
    run(s, [](double t, double) { return iapws95::satbytemperature(t); }, 300, 0);
}
void sat_500K(benchmark::State &s) {
    run(s, [](double t, double) { return iapws95::satbytemperature(t); }, 500, 0);
}
void sat_640K(benchmark::State &s) {
    run(s, [](double t, double) { return iapws95::satbytemperature(t); }, 640, 0);
}
void ph_liquid(benchmark::State &s) { run(s, iapws95::ph, 10, 500); }
void ph_vapour(benchmark::State &s) { run(s, iapws95::ph, 1, 3000); }
void ph_wet(benchmark::State &s) { run(s, iapws95::ph, 1, 2000); }
void ph_supercritical(benchmark::State &s) { run(s, iapws95::ph, 25, 2500); }
void ps_liquid(benchmark::State &s) { run(s, iapws95::ps, 10, 1.5); }
void ps_vapour(benchmark::State &s) { run(s, iapws95::ps, 1, 7); }
void ps_wet(benchmark::State &s) { run(s, iapws95::ps, 1, 5); }
void ps_supercritical(benchmark::State &s) { run(s, iapws95::ps, 25, 5); }
// The floor.
void helmholtz(benchmark::State &s) {
    run(s,
        [](double delta, double tau) {
            const auto i = detail::ideal(delta, tau);
            const auto r = detail::residual(delta, tau);
            return i.phi + r.phi + i.phitt + r.phidt;
        },
        838.025 / iapws95::rhoc, iapws95::tc / 500);
}
// Where a state's time goes: each part of the Helmholtz energy alone, and
// the transport and dielectric fields of a state already computed.
void residual(benchmark::State &s) {
    run(s, [](double delta, double tau) { return detail::residual(delta, tau); }, 838.025 / iapws95::rhoc,
        iapws95::tc / 500);
}
void ideal(benchmark::State &s) {
    run(s, [](double delta, double tau) { return detail::ideal(delta, tau); }, 838.025 / iapws95::rhoc, iapws95::tc / 500);
}
void extras(benchmark::State &s) {
    const steam::state liquid = detail::single(300, 996.556);
    run(s,
        [&](double, double) {
            steam::state r = liquid;
            detail::fillextras(r);
            return r.k;
        },
        0, 0);
}

#define IAPWS95BENCH(f) BENCHMARK(f)->Repetitions(9)->MinTime(0.1)->ReportAggregatesOnly(true)
IAPWS95BENCH(trho_liquid);
IAPWS95BENCH(trho_vapour);
IAPWS95BENCH(trho_supercritical);
IAPWS95BENCH(pt_liquid);
IAPWS95BENCH(pt_vapour);
IAPWS95BENCH(pt_supercritical);
IAPWS95BENCH(sat_300K);
IAPWS95BENCH(sat_500K);
IAPWS95BENCH(sat_640K);
IAPWS95BENCH(ph_liquid);
IAPWS95BENCH(ph_vapour);
IAPWS95BENCH(ph_wet);
IAPWS95BENCH(ph_supercritical);
IAPWS95BENCH(ps_liquid);
IAPWS95BENCH(ps_vapour);
IAPWS95BENCH(ps_wet);
IAPWS95BENCH(ps_supercritical);
IAPWS95BENCH(helmholtz);
IAPWS95BENCH(residual);
IAPWS95BENCH(ideal);
IAPWS95BENCH(extras);

// The goals, ns per state, by the start of the operation's name.
double goal(const std::string &name) {
    if (name.starts_with("trho")) return 400;
    if (name.starts_with("pt")) return 1500;
    return 3000;
}

class ratioreporter : public medianreporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        FILE *driver = popen("/usr/bin/python3 " IAPWS95_DRIVER, "r");
        if (!driver) return;
        const double floor = cputime["helmholtz"];
        std::printf("\nfloor (both parts of the Helmholtz energy at one state): %.1f ns\n", floor);
        std::printf("\n%-20s %10s %8s %9s %6s %14s %9s\n", "operation", "this, ns", "goal", "met", "floors",
                    "IAPWS95, ns", "ratio");
        char name[64];
        double reference;
        while (std::fscanf(driver, "%63s %lf", name, &reference) == 2) {
            const auto ours = cputime.find(name);
            if (ours == cputime.end()) continue;
            const double g = goal(name);
            std::printf("%-20s %10.1f %8.0f %9s %6.1f %14.0f %9.0f\n", name, ours->second, g,
                        ours->second <= g ? "yes" : "no", ours->second / floor, reference,
                        reference / ours->second);
        }
        if (pclose(driver) != 0) std::printf("iapws95_driver.py failed: is python3-iapws installed?\n");
    }
};

}  // namespace

int main(int argc, char **argv) {
    ratioreporter reporter;
    return runbenchmarks(argc, argv, reporter);
}
