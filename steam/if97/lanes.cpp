// The states of regions 1, 2 and 5 for many (p, T) at once, on the widest
// SIMD vectors of the CPU in hand (Highway's dynamic dispatch), from the
// same templates as one state (series-inl.h, gibbs-inl.h: the powers, the
// sums, ln pi and the fields): additions, multiplications, divisions and
// square roots lane by lane, never fused, so that each lane has the bits of
// the one-state routine on any CPU.
#include <cmath>
#include <cstddef>

#include "steam/if97/if97internal.h"

#if !STEAM_HWY
namespace steam::if97::detail {

// Without Highway: one state per step, the one-state routines themselves.
void fieldsmany(int region, const double *p, const double *t, std::size_t n, const gibbsfields<double *> &out) {
    for (std::size_t i = 0; i < n; ++i) {
        const energy g = region == 1 ? gibbs1(p[i], t[i]) : region == 2 ? gibbs2(p[i], t[i]) : gibbs5(p[i], t[i]);
        const double pstar = region == 1 ? pstar1 : region == 2 ? pstar2 : pstar5;
        const double tstar = region == 1 ? tstar1 : region == 2 ? tstar2 : tstar5;
        gibbsfields<double> f = fieldsofgibbs(g, p[i], t[i], pstar, tstar);
        eachfield(f, out, [&](field, double x, double *o) {
            if (o) o[i] = x;
        });
    }
}

}  // namespace steam::if97::detail
#else

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "steam/if97/lanes.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h
#include <hwy/highway.h>

namespace steam::if97::detail {
// The arrays the fields go into: the library's type, the same for every
// target (each target's namespace has its own gibbsfields template).
using fieldarrays = gibbsfields<double *>;
}  // namespace steam::if97::detail

HWY_BEFORE_NAMESPACE();
namespace steam::if97::detail {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using lanetag = hn::ScalableTag<double>;

// One double per lane, with the arithmetic series-inl.h asks of a value type.
struct lanes {
    hn::Vec<lanetag> v;
    lanes() = default;
    lanes(double x) : v(hn::Set(lanetag(), x)) {}
    lanes(hn::Vec<lanetag> x) : v(x) {}
};
inline lanes operator+(lanes a, lanes b) { return hn::Add(a.v, b.v); }
inline lanes operator-(lanes a, lanes b) { return hn::Sub(a.v, b.v); }
inline lanes operator*(lanes a, lanes b) { return hn::Mul(a.v, b.v); }
inline lanes operator/(lanes a, lanes b) { return hn::Div(a.v, b.v); }
inline lanes operator-(lanes a) { return hn::Neg(a.v); }
inline lanes sqrt(lanes a) { return hn::Sqrt(a.v); }
inline lanes &operator+=(lanes &a, lanes b) { return a = a + b; }
inline lanes &operator-=(lanes &a, lanes b) { return a = a - b; }
// The value type's operations on exponent bits, as exponentsplit and
// twotothe of one double (steam/elementary-inl.h), lane by lane.
inline lanes exponentsplit(lanes x, lanes &m) {
    const hn::RebindToSigned<lanetag> di;
    const auto b = hn::BitCast(di, x.v), k = hn::ShiftRight<52>(hn::Sub(b, hn::Set(di, lowestmantissa)));
    m = hn::BitCast(lanetag(), hn::Sub(b, hn::ShiftLeft<52>(k)));
    return hn::ConvertTo(lanetag(), k);
}
inline lanes twotothe(lanes T) {
    const hn::RebindToUnsigned<lanetag> du;
    return hn::BitCast(lanetag(), hn::ShiftLeft<52>(hn::Add(hn::BitCast(du, T.v), hn::Set(du, 1023))));
}

#include "steam/elementary-inl.h"
#include "steam/if97/series-inl.h"
#include "steam/if97/gibbs-inl.h"

// For each group of lanes of p and t (the last filled up with its first
// state), the fields of the energies gibbs(p, t) into the arrays of out
// that are not null.
template <class F>
void bylanes(const double *p, const double *t, std::size_t n, const fieldarrays &out, double pstar, double tstar,
             F gibbs) {
    const lanetag d;
    const std::size_t L = hn::Lanes(d);
    HWY_ALIGN double pa[hn::MaxLanes(lanetag())], ta[hn::MaxLanes(lanetag())];
    HWY_ALIGN double e[hn::MaxLanes(lanetag())];
    for (std::size_t i = 0; i < n; i += L) {
        const std::size_t m = n - i < L ? n - i : L;
        lanes P, T;
        if (m == L) {
            P = hn::LoadU(d, p + i), T = hn::LoadU(d, t + i);
        } else {
            for (std::size_t j = 0; j < L; ++j) {
                const std::size_t k = i + (j < m ? j : 0);
                pa[j] = p[k];
                ta[j] = t[k];
            }
            P = hn::Load(d, pa), T = hn::Load(d, ta);
        }
        gibbsfields<lanes> f = fieldsofgibbs(gibbs(P, T), P, T, pstar, tstar);
        HWY_NAMESPACE::eachfield(f, out, [&](field, lanes x, double *o) {
            if (!o) return;
            if (m == L) return hn::StoreU(x.v, d, o + i);
            hn::Store(x.v, d, e);
            for (std::size_t j = 0; j < m; ++j) o[i + j] = e[j];
        });
    }
}

// Each kernel inlined whole (flatten), so that its powers and sums stay in
// registers.
[[gnu::flatten]] void fields1lanes(const double *p, const double *t, std::size_t n, const fieldarrays &out) {
    bylanes(p, t, n, out, pstar1, tstar1, [](lanes P, lanes T) { return region1gibbs(region1powers(P, T)); });
}
[[gnu::flatten]] void fields2lanes(const double *p, const double *t, std::size_t n, const fieldarrays &out) {
    bylanes(p, t, n, out, pstar2, tstar2, [](lanes P, lanes T) {
        const gassums<lanes> S = region2sums(region2powers(P, T));
        return withideal(S, lnof(P / pstar2));
    });
}
[[gnu::flatten]] void fields5lanes(const double *p, const double *t, std::size_t n, const fieldarrays &out) {
    bylanes(p, t, n, out, pstar5, tstar5, [](lanes P, lanes T) {
        const gassums<lanes> S = region5sums(region5powers(P, T));
        return withideal(S, lnof(P / pstar5));
    });
}

}  // namespace HWY_NAMESPACE
}  // namespace steam::if97::detail
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace steam::if97::detail {

HWY_EXPORT(fields1lanes);
HWY_EXPORT(fields2lanes);
HWY_EXPORT(fields5lanes);

void fieldsmany(int region, const double *p, const double *t, std::size_t n, const fieldarrays &out) {
    if (region == 1) return HWY_DYNAMIC_DISPATCH(fields1lanes)(p, t, n, out);
    if (region == 2) return HWY_DYNAMIC_DISPATCH(fields2lanes)(p, t, n, out);
    HWY_DYNAMIC_DISPATCH(fields5lanes)(p, t, n, out);
}

}  // namespace steam::if97::detail
#endif
#endif  // STEAM_HWY
