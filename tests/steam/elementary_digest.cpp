// Prints digests of the bits of the library's own exponential and
// logarithms, on one double and on two lanes, and of the IAPWS-95 parts made
// of them alone (the ideal part in tau, the residual part's exp(-delta^c)),
// over fixed arguments made without the C library: every build must print
// the same lines, the WebAssembly one too (tests/web/elementary_test.py
// compares them).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "steam/iapws95/iapws95internal.h"

namespace {

namespace detail = steam::iapws95::detail;
using detail::twolanes;

// FNV-1a over the bits of each value.
struct digest {
    std::uint64_t h = 1469598103934665603ull;
    void add(double x) {
        std::uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        h = (h ^ b) * 1099511628211ull;
    }
};

// A fixed sequence of arguments in [0, 1), the same on every build.
struct sequence {
    std::uint64_t s = 12345;
    double next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(s >> 11) * 0x1p-53;
    }
};

}  // namespace

int main() {
    sequence g;
    digest e;
    for (int i = 0; i < 1000000; ++i) {
        const double u = g.next(), v = g.next();
        const double x = -708 + 1417 * u, y = std::ldexp(1.0 + v, static_cast<int>(u * 2000) - 1000), z = -1 + 2 * v;
        e.add(detail::expof(x)), e.add(detail::lnof(y)), e.add(detail::lnonepof(z));
        const twolanes a = detail::expof(twolanes(x, z)), b = detail::lnof(twolanes(y, 1.0 + v)),
                       c = detail::lnonepof(twolanes(z, x / 1417));
        for (const twolanes &w : {a, b, c}) e.add(w[0]), e.add(w[1]);
    }
    std::printf("elementary %016llx\n", static_cast<unsigned long long>(e.h));
    digest p;
    for (int i = 0; i < 100000; ++i) {
        const detail::helmholtz h = detail::idealtau(0.28 + 2.4 * g.next());
        p.add(h.phi), p.add(h.phit), p.add(h.phitt);
        const detail::deltafactors d = detail::factorsofdelta(detail::expof(-20.0 + 21.5 * g.next()));
        for (const double E : d.E) p.add(E);
    }
    std::printf("iapws95 parts %016llx\n", static_cast<unsigned long long>(p.h));
}
