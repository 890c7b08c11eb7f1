// The IF97 batch routine beside the one-state routine it is made of: (p, T)
// states of regions 1, 2 and 5, every thermodynamic field (those of the
// one-state routine, for 1e6 states) on one thread, and the field h only,
// per state on one thread and on every hardware thread this process may run
// on, for 1e7 states;
// beside the pool, the same threads each running a batch of its own share
// on one thread (no pool, no shared counter): what the machine itself gives
// that many threads; the memory floor, the batch's traffic alone through
// the same pool; and arithmetic alone through it, what the cores give. The
// ratios are printed at the end. pythontwin is the batch bench_python.py
// makes through the Python module, for its ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <steam/if97.h>

#include "medians.h"
#include "steam/pool.h"

namespace {

namespace if97 = steam::if97;

constexpr std::size_t count = 10'000'000;

// count inputs spread over one region's part of the (p, T) plane.
struct inputs {
    std::vector<double> p, t;
};
inputs grid(double p0, double p1, double t0, double t1) {
    inputs in;
    for (std::size_t i = 0; i < count; ++i) {
        const double u = static_cast<double>(i % 1000) / 999, w = static_cast<double>(i / 1000 % 1000) / 999;
        in.p.push_back(p0 + u * (p1 - p0));
        in.t.push_back(t0 + w * (t1 - t0));
    }
    return in;
}
const inputs &region(int r) {
    static const inputs r1 = grid(20, 100, 280, 600), r2 = grid(0.01, 1, 500, 1000), r5 = grid(1, 50, 1100, 2200);
    return r == 1 ? r1 : r == 2 ? r2 : r5;
}

// One state at a time, through ptparts without the optional parts.
void onestate(benchmark::State &state, int r) {
    const inputs &in = region(r);
    std::size_t i = 0;
    for (auto _ : state) {
        auto s = if97::ptparts(in.p[i], in.t[i], 0);
        benchmark::DoNotOptimize(s);
        if (++i == count) i = 0;
    }
}

// The thermodynamic fields of a state, every one that ptparts(p, t, 0)
// computes (the inputs, region and branch aside): what the one-state cost
// above pays for.
constexpr if97::field thermofields[] = {
    if97::field::v,      if97::field::rho,    if97::field::u,      if97::field::h,      if97::field::s,
    if97::field::cp,     if97::field::cv,     if97::field::w,      if97::field::g,      if97::field::f,
    if97::field::z,      if97::field::alphav, if97::field::kappat, if97::field::kappas, if97::field::mujt,
    if97::field::deltat, if97::field::dpdt};
// States of the batches with every thermodynamic field: fewer, so that
// their columns (136 bytes a state) stay within a few hundred megabytes.
constexpr std::size_t thermocount = count / 10;

// The whole batch per iteration on threads threads: count states, h only,
// or thermocount states with every thermodynamic field (thermo).
void batch(benchmark::State &state, int r, unsigned threads, bool thermo = false) {
    const inputs &in = region(r);
    const std::size_t n = thermo ? thermocount : count;
    std::vector<std::vector<double>> values(thermo ? std::size(thermofields) : 1, std::vector<double>(n));
    std::vector<if97::column> columns;
    for (std::size_t j = 0; j < values.size(); ++j)
        columns.push_back({thermo ? thermofields[j] : if97::field::h, values[j].data()});
    for (auto _ : state) {
        auto status = if97::batch(if97::pair::pt, in.p.data(), in.t.data(), n, columns.data(), columns.size(), threads);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["per_state_ns"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every hardware thread its own count / threads states through the batch on
// one thread, all started together: the speed-up without the pool.
void independent(benchmark::State &state, int r) {
    const inputs &in = region(r);
    const unsigned n = steam::detail::hardwarethreads();
    std::vector<double> h(count);
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (unsigned k = 0; k < n; ++k)
            threads.emplace_back([&, k] {
                const std::size_t begin = count * k / n, end = count * (k + 1) / n;
                const if97::column columns[] = {{if97::field::h, h.data() + begin}};
                auto status = if97::batch(if97::pair::pt, in.p.data() + begin, in.t.data() + begin, end - begin,
                                          columns, 1, 1);
                benchmark::DoNotOptimize(status);
            });
        for (std::thread &t : threads) t.join();
        benchmark::DoNotOptimize(h.data());
    }
}

// The batch's memory traffic alone: the two inputs read and one output
// written per state (their sum, no property computed), in the batch's
// pieces through the same pool on threads threads (0: every hardware
// thread), for the same count states: what the memory allows the batch with
// h alone on one thread and on all.
void memory(benchmark::State &state, unsigned threads) {
    const inputs &in = region(1);
    std::vector<double> h(count);
    const double *p = in.p.data(), *t = in.t.data();
    double *out = h.data();
    for (auto _ : state) {
        steam::detail::parallelfor(count, steam::detail::batchpiece, threads, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) out[i] = p[i] + t[i];
        });
        benchmark::DoNotOptimize(h.data());
        benchmark::ClobberMemory();
    }
}

// Arithmetic alone: per state a fixed amount of independent multiplications
// and additions in registers (eight chains of pairs, sixteen steps each) and
// one value written, in the same pieces through the same pool on threads
// threads: what the cores give work bound by arithmetic, as the batch is, on
// one thread and on all, with memory out of the way.
void arithmetic(benchmark::State &state, unsigned threads) {
    typedef double pair __attribute__((vector_size(16)));
    std::vector<double> h(count);
    double *out = h.data();
    for (auto _ : state) {
        steam::detail::parallelfor(count, steam::detail::batchpiece, threads, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                pair a[8];
                for (int j = 0; j < 8; ++j) a[j] = pair{double(i) + j, double(i) - j};
                for (int k = 0; k < 16; ++k)
                    for (pair &x : a) x = x * 0.999999 + 1e-7;
                pair s = a[0];
                for (int j = 1; j < 8; ++j) s += a[j];
                out[i] = s[0] + s[1];
            }
        });
        benchmark::DoNotOptimize(h.data());
        benchmark::ClobberMemory();
    }
}

// bench_python.py's region-1 states (p and T each evenly from end to end),
// h only, on one thread, into an array of its own each time, as a Python
// call allocates its result.
void pythontwin(benchmark::State &state) {
    constexpr std::size_t n = 1'000'000;
    std::vector<double> p(n), t(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / (n - 1);
        p[i] = 20.0 + u * (100.0 - 20.0);
        t[i] = 280.0 + u * (600.0 - 280.0);
    }
    for (auto _ : state) {
        std::unique_ptr<double[]> h(new double[n]);
        const if97::column columns[] = {{if97::field::h, h.get()}};
        auto status = if97::batch(if97::pair::pt, p.data(), t.data(), n, columns, 1, 1);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(h.get());
    }
    state.counters["per_state_ns"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Real time: the batch's threads work while the caller's CPU time is its
// own share.
#define ONE(r) BENCHMARK_CAPTURE(onestate, region##r, r)->Repetitions(5)->ReportAggregatesOnly(true)
#define BATCH(r, n)                                                                               \
    BENCHMARK_CAPTURE(batch, region##r##_threads##n, r, n)->Repetitions(5)->Iterations(1)->UseRealTime() \
        ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
#define THERMO(r)                                                                                       \
    BENCHMARK_CAPTURE(batch, region##r##_thermo, r, 1, true)->Repetitions(5)->Iterations(1)->UseRealTime() \
        ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
ONE(1);
ONE(2);
ONE(5);
THERMO(1);
THERMO(2);
THERMO(5);
BATCH(1, 1);
BATCH(2, 1);
BATCH(5, 1);
BATCH(1, 0);
BATCH(2, 0);
BATCH(5, 0);
#define INDEPENDENT(r)                                                                             \
    BENCHMARK_CAPTURE(independent, region##r, r)->Repetitions(5)->Iterations(1)->UseRealTime()   \
        ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
INDEPENDENT(1);
INDEPENDENT(2);
INDEPENDENT(5);
#define MEMORY(n)                                                                                  \
    BENCHMARK_CAPTURE(memory, threads##n, n)->Repetitions(5)->Iterations(3)->UseRealTime()       \
        ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
MEMORY(1);
MEMORY(0);
#define ARITHMETIC(n)                                                                              \
    BENCHMARK_CAPTURE(arithmetic, threads##n, n)->Repetitions(5)->Iterations(3)->UseRealTime()   \
        ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
ARITHMETIC(1);
ARITHMETIC(0);
BENCHMARK(pythontwin)->Repetitions(7)->Iterations(3)->UseRealTime()->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

namespace {

class batchreporter : public medianreporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const auto &r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                realtime[r.benchmark_name()] = r.GetAdjustedRealTime();
        medianreporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const unsigned cores = steam::detail::hardwarethreads();
        // The batch with every thermodynamic field on one thread against the
        // one state that computes the same fields.
        std::printf("\n%-8s %14s %20s %8s %6s\n", "(p, T)", "one state, ns", "thermo batch, ns", "ratio", "goal");
        for (const char *r : {"1", "2", "5"}) {
            const std::string k(r);
            double onestate = 0, thermo = 0;
            for (const auto &[name, value] : realtime) {
                if (name.find("onestate/region" + k) == 0) onestate = value;
                if (name.find("batch/region" + k + "_thermo/") == 0) thermo = value * 1e6 / thermocount;
            }
            std::printf("region %-2s %13.1f %20.1f %8.2f %6.2f\n", r, onestate, thermo, thermo / onestate, 0.4);
        }
        std::printf("\nh alone (its ratio to the one state above, which computes every field):\n");
        std::printf("\n%-8s %14s %16s %8s %20s %10s %12s %9s %8s\n", "(p, T)", "one state, ns", "batch 1 thread",
                    "ratio", "batch all threads", "speed-up", "independent", "speed-up", "goal");
        for (const char *r : {"1", "2", "5"}) {
            const std::string k(r);
            double single = 0, all = 0, onestate = 0, alone = 0;
            for (const auto &[name, value] : realtime) {
                if (name.find("onestate/region" + k) == 0) onestate = value;
                if (name.find("batch/region" + k + "_threads1/") == 0) single = value * 1e6 / count;
                if (name.find("batch/region" + k + "_threads0/") == 0) all = value * 1e6 / count;
                if (name.find("independent/region" + k + "/") == 0) alone = value * 1e6 / count;
            }
            std::printf("region %-2s %13.1f %13.1f ns %8.2f %14.1f ns (%2u) %9.2f %9.1f ns %9.2f %8.2f\n", r,
                        onestate, single, single / onestate, all, cores, single / all, alone, single / alone,
                        0.75 * cores);
        }
        // The memory floor: the same traffic without the properties.
        double single = 0, all = 0;
        for (const auto &[name, value] : realtime) {
            if (name.find("memory/threads1/") == 0) single = value * 1e6 / count;
            if (name.find("memory/threads0/") == 0) all = value * 1e6 / count;
        }
        std::printf("\nmemory floor (p and T read, one value written, no property; the same pool and pieces):\n");
        std::printf("%-8s %16s %20s %10s\n", "", "1 thread", "all threads", "speed-up");
        std::printf("%-8s %13.2f ns %14.2f ns (%2u) %9.2f\n", "memory", single, all, cores, single / all);
        // The arithmetic floor: work like the batch's without its memory.
        for (const auto &[name, value] : realtime) {
            if (name.find("arithmetic/threads1/") == 0) single = value * 1e6 / count;
            if (name.find("arithmetic/threads0/") == 0) all = value * 1e6 / count;
        }
        std::printf("\narithmetic alone (independent multiplications and additions in registers, one value\n"
                    "written; the same pool and pieces):\n");
        std::printf("%-10s %14s %20s %10s\n", "", "1 thread", "all threads", "speed-up");
        std::printf("%-10s %11.2f ns %14.2f ns (%2u) %9.2f\n", "arithmetic", single, all, cores, single / all);
    }

private:
    std::map<std::string, double> realtime;
};

}  // namespace

int main(int argc, char **argv) {
    batchreporter reporter;
    return runbenchmarks(argc, argv, reporter);
}
