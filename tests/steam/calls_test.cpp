// How many logarithms and exponentials the routines take. Every power goes
// through xpow (one log, one exp) and the bisections make a known number of
// passes, so the counts are fixed; the benchmark's baseline relies on them.
//
// Linked with --wrap=log and --wrap=exp: the library's calls land here.
#include <cmath>

#include "libtest.h"

namespace {
int logs, exps;
}

extern "C" double __real_log(double);
extern "C" double __real_exp(double);
extern "C" double __wrap_log(double x) { return ++logs, __real_log(x); }
extern "C" double __wrap_exp(double x) { return ++exps, __real_exp(x); }

namespace {

using Calls = libtest::Library;

void saturationstate(double p) {
    const double t = steam::calctsat(p);
    steam::calcvf(t), steam::calcvg(t), steam::calchf(t), steam::calchfg(t);
    steam::calcsf(t), steam::calcsg(t);
}

TEST_F(Calls, PerRoutine) {
    const struct {
        const char *name;
        void (*run)();
        int logs, exps;
    } cases[] = {
        {"xpow", [] { steam::xpow(2.0, 3.0); }, 1, 1},
        {"calcpsat", [] { steam::calcpsat(400.0); }, 10, 11},
        // calctsat 1 log; calcvf 10 powers; calcvg 10 powers and calcpsat;
        // calchf, calcsf 7 powers in the middle pieces, 5 in the high ones;
        // calchfg, calcsg 10 powers
        {"saturation state, 300..600 K", [] { saturationstate(1.0); }, 65, 65},
        {"saturation state, 600..647.3 K", [] { saturationstate(15.0); }, 61, 61},
        // calcv 1 + 3 logs, 3 + 3 exps; calch 1 + 3, 3 + 1; calcs 1 + 5 + 1 + 5, 5 + 5 + 1
        {"calcv, calch, calcs", [] { steam::calcv(1.0, 573.0), steam::calch(1.0, 573.0), steam::calcs(1.0, 573.0); },
         20, 21},
        // 152 calch (2 + 30 in the search, 4 x (2 + 28) in the derivatives),
        // 4 calcv, one triple and one calctsat
        {"phstate", [] { steam::pmpa = 1.0, steam::hkjkg = 3.05e3, steam::phstate(1.0); }, 645, 653},
    };
    for (const auto &c : cases) {
        logs = exps = 0;
        c.run();
        EXPECT_EQ(logs, c.logs) << c.name;
        EXPECT_EQ(exps, c.exps) << c.name;
    }
}

}  // namespace
