// Cost of the transport properties of one IF97 state beside the state's own
// IF97 cost, measured in the same run, in the three states bench_if97 times:
// compressed liquid at 3 MPa and 300 K (region 1), superheated steam at
// 1 MPa and 500 K (region 2, where the conductivity's critical enhancement
// applies) and steam at 30 MPa and 1100 K (region 5). Beside them the
// releases' sums alone, and the floor of the formulas: the elementary
// functions they cannot do without, called once each on arguments of the
// state's size. At the end each is printed as a multiple of the state's
// thermodynamic cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "medians.h"
#include "steam/if97/if97internal.h"
#include "steam/if97/transport.h"

namespace {

namespace if97 = steam::if97;

struct where {
    const char *name;
    double p, t;  // MPa, K
};
constexpr where states[] = {{"region1", 3.0, 300.0}, {"region2", 1.0, 500.0}, {"region5", 30.0, 1100.0}};

if97::state stateof(const where &w) { return *if97::ptparts(w.p, w.t, 0); }

// The thermodynamic state alone, as ptparts gives it without parts.
void state(benchmark::State &st, where w) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(w);
        benchmark::DoNotOptimize(if97::ptparts(w.p, w.t, 0));
    }
}

// The state with its transport properties asked for.
void withtransport(benchmark::State &st, where w) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(w);
        benchmark::DoNotOptimize(if97::ptparts(w.p, w.t, if97::transportpart));
    }
}

// All five transport fields of the state, as ptparts fills them.
void transport(benchmark::State &st, where w) {
    const if97::state s = stateof(w);
    for (auto _ : st) {
        if97::state f = s;
        benchmark::DoNotOptimize(f);
        if97::filltransport(f);
        benchmark::DoNotOptimize(f);
    }
}

// The sums: both releases' factors from the state's density and
// temperature (their reduced values, the sums of mu0, lambda0 and the
// exponents of mu1 and lambda1).
void sums(benchmark::State &st, where w) {
    const if97::state s = stateof(w);
    double rho = s.rho, t = s.t;
    for (auto _ : st) {
        benchmark::DoNotOptimize(rho);
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(if97::transportfactorsof(rho, t));
    }
}

// The floor: the square root of the reduced temperature, the exponentials
// of the viscosity's and the conductivity's finite-density factors and,
// where the state has a critical enhancement, its power, arctangent and
// exponential. Their arguments are of the state's size (the factors' own
// logarithms; the enhancement's at y of 0.024, its size at 1 MPa and 500 K).
struct elementary {
    double tr, mu1, lambda1;
    bool enhanced;
    double chi, exponent;
};

elementary elementaryof(const where &w) {
    const if97::state s = stateof(w);
    return {s.t / 647.096,
            std::log(if97::viscosity1(s.rho, s.t)),
            std::log(if97::conductivity1(s.rho, s.t)),
            if97::conductivity2(s.rho, s.t, s.cp, s.cv, s.kappat, if97::viscosity(s.rho, s.t)) != 0,
            0.0059,
            0.630 / 1.239};
}

void floor(benchmark::State &st, where w) {
    elementary e = elementaryof(w);
    for (auto _ : st) {
        benchmark::DoNotOptimize(e);
        double r = std::sqrt(e.tr) * std::exp(e.mu1) + std::exp(e.lambda1);
        if (e.enhanced) {
            const double y = std::pow(e.chi, e.exponent);
            r += std::atan(y) + std::exp(-y);
        }
        benchmark::DoNotOptimize(r);
    }
}

// The viscosity, and the conductivity with the state's viscosity given, in
// region 2.
void viscosity_region2(benchmark::State &st) {
    const if97::state s = stateof(states[1]);
    double rho = s.rho, tt = s.t;
    for (auto _ : st) {
        benchmark::DoNotOptimize(rho);
        benchmark::DoNotOptimize(tt);
        benchmark::DoNotOptimize(if97::viscosity(rho, tt));
    }
}

void conductivity_region2(benchmark::State &st) {
    if97::state s = stateof(states[1]);
    const double mu = if97::viscosity(s.rho, s.t);
    for (auto _ : st) {
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(if97::conductivity(s.rho, s.t, s.cp, s.cv, s.kappat, mu));
    }
}

// The machine is shared: each figure is the median of repeated runs.
void registerall() {
    const auto add = [](const std::string &name, auto f, const where &w) {
        benchmark::RegisterBenchmark((name + "_" + w.name).c_str(), f, w)
            ->Repetitions(9)
            ->MinTime(0.2)
            ->ReportAggregatesOnly(true);
    };
    for (const where &w : states) {
        add("state", state, w);
        add("withtransport", withtransport, w);
        add("transport", transport, w);
        add("sums", sums, w);
        add("floor", floor, w);
    }
    benchmark::RegisterBenchmark("viscosity_region2", viscosity_region2)->Repetitions(9)->MinTime(0.2)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("conductivity_region2", conductivity_region2)->Repetitions(9)->MinTime(0.2)->ReportAggregatesOnly(true);
}

// The console's table, then each median time over the state's (goal for the
// transport properties: at most 0.25).
class ratioreporter : public medianreporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %9s %14s %14s %14s %9s %8s %10s %8s\n", "(p, T)", "state, ns", "transport, ns",
                    "over state", "added to pt", "sums, ns", "over", "floor, ns", "over");
        for (const where &w : states) {
            const std::string k = std::string("_") + w.name;
            const double base = cputime["state" + k];
            if (!(base > 0)) continue;
            const double tr = cputime["transport" + k], added = cputime["withtransport" + k] - base;
            const double su = cputime["sums" + k], fl = cputime["floor" + k];
            std::printf("%-8s %9.1f %14.1f %14.3f %14.3f %9.1f %8.3f %10.1f %8.3f\n", w.name, base, tr, tr / base,
                        added / base, su, su / base, fl, fl / base);
        }
        const double base = cputime["state_region2"];
        for (const char *name : {"viscosity_region2", "conductivity_region2"})
            if (cputime.count(name) && base > 0)
                std::printf("%-21s %.3f x the time of the state's own IF97 properties\n", name,
                            cputime[name] / base);
    }
};

}  // namespace

int main(int argc, char **argv) {
    registerall();
    ratioreporter reporter;
    return runbenchmarks(argc, argv, reporter);
}
