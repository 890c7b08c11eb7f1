// The library's own elementary functions over a value type V: double for one
// state, a SIMD vector of doubles for several at once. Each is made of +, -,
// * and / alone, never fused, in a fixed order, and of a value type's own
// two operations on exponent bits (below), so that every value type, every
// SIMD target and the WebAssembly build give the same bits: a lane of a
// vector has the bits of the same function of one double.
//
// A value type V takes +, -, *, / with V and double and is made from a
// double; besides it has
//   exponentsplit(x, m): x = 2^k m with m within [sqrt(1/2), sqrt(2)), for a
//     positive normal x: returns k, a whole number, and sets m;
//   twotothe(T): 2^n where T = n + rounder (n whole, -1022 <= n <= 1023),
//     from T's bits;
// the ones for double are here.
//
// No include guard and no includes (<cstdint> and <cstring> come first): a
// source includes this once into the namespace that uses it, and a SIMD
// source once into each target's namespace, beside its vector type's two
// operations.

inline constexpr std::int64_t lowestmantissa = 0x3fe6a09e667f3bcd;  // the bits of sqrt(1/2)
inline double exponentsplit(double x, double &m) {
    std::int64_t b;
    std::memcpy(&b, &x, sizeof b);
    const std::int64_t k = (b - lowestmantissa) >> 52;
    b -= k * (std::int64_t{1} << 52);
    std::memcpy(&m, &b, sizeof m);
    return static_cast<double>(k);
}

// 1.5 2^52: x + rounder - rounder is x rounded to a whole number (ties to
// even) for |x| below 2^51, and the low bits of x + rounder hold it.
inline constexpr double rounder = 0x1.8p52;
// The bits of n + rounder are those of rounder plus n, and n + 1023 is the
// exponent field of 2^n: shifted into place, the bits above it drop out.
inline double twotothe(double T) {
    std::uint64_t b;
    std::memcpy(&b, &T, sizeof b);
    b = (b + 1023) << 52;
    double y;
    std::memcpy(&y, &b, sizeof y);
    return y;
}

// ln 2 in two parts: the first with 21 bits, so that n times it is exact
// for |n| below 2^31, the second the rest.
inline constexpr double ln2hi = 0x1.62e42fee00000p-1, ln2lo = 0x1.a39ef35793c76p-33;

// ln x (plus a correction c far below it, with corrected) for a positive
// normal x: x = 2^k m (exponentsplit), f = m - 1, and ln m = 2 atanh(s) with
// s = f/(m + 1) (m + 1 is f + 2 exactly, made beside f rather than after
// it), |s| <= 0.172, which is f - f^2/2 + s (f^2/2 + z P(z)) with z = s^2
// and P(z) = sum 2 z^(j-1)/(2j + 1) to j = 10 (the rest is below 1e-18 of
// ln m); k ln 2 with the first part of ln 2 exact. The terms are grouped for
// a short chain of dependent operations after the division: s z P as s z
// times P's first four terms plus s z^5 times the other six, each summed in
// pairs (Estrin's scheme), with s f^2/2, k ln2lo and c added to the first.
template <bool corrected, class V>
[[gnu::always_inline]] inline V lnwith(V x, [[maybe_unused]] V c) {
    constexpr double c1 = 2.0 / 3, c2 = 2.0 / 5, c3 = 2.0 / 7, c4 = 2.0 / 9, c5 = 2.0 / 11, c6 = 2.0 / 13,
                     c7 = 2.0 / 15, c8 = 2.0 / 17, c9 = 2.0 / 19, c10 = 2.0 / 21;
    V m;
    const V k = exponentsplit(x, m);
    const V f = m - 1.0, s = f / (m + 1.0), z = s * s, h = 0.5 * f * f;
    const V z2 = z * z, z4 = z2 * z2;
    const V sz = s * z, sz4 = sz * z4;
    const V low = (c1 + c2 * z) + (c3 + c4 * z) * z2, high = ((c5 + c6 * z) + (c7 + c8 * z) * z2) + (c9 + c10 * z) * z4;
    V klow = k * ln2lo;
    if constexpr (corrected) klow = klow + c;
    const V Q = (sz * low + (s * h + klow)) + sz4 * high;
    return k * ln2hi - ((h - Q) - f);
}

// ln x for a positive normal x (zero, negative, subnormal, infinite and NaN
// arguments are the caller's to keep away). Within 0.84 units in the last
// place of ln x over 1e-300 to 1e300.
template <class V>
V lnof(V x) {
    return lnwith<false>(x, x);
}

// ln(1 + x) for x within (-1, 1], as ln u of u = 1 + x with the rounding of
// u, x - (u - 1) (exact there: u - 1 is), over u added to the logarithm's
// small terms: ln(1 - e^-y) as lnonepof(-e^-y). Within 0.84 units in the
// last place of ln(1 + x) over that range.
template <class V>
V lnonepof(V x) {
    const V u = 1.0 + x;
    return lnwith<true>(u, (x - (u - 1.0)) / u);
}

// e^x for x within [-708, 709], where it is a normal number (beyond that the
// caller's to keep away): x = n ln 2 + r with n whole, |r| <= ln 2 / 2 + a
// little, r = hi - lo with hi = x - n ln2hi exact; e^r = 1 + r + q, q =
// sum r^j/j! from j = 2 to 13 (the rest below 1e-17 of e^r) by Estrin's
// scheme, summed as 1 + (hi - (lo - q)) so that the last rounding of r does
// not reach the result; times 2^n, exact. Within 0.82 units in the last
// place of e^x over that range.
template <class V>
[[gnu::always_inline]] inline V expof(V x) {
    constexpr double log2e = 0x1.71547652b82fep0;
    constexpr double c2 = 1.0 / 2, c3 = 1.0 / 6, c4 = 1.0 / 24, c5 = 1.0 / 120, c6 = 1.0 / 720, c7 = 1.0 / 5040,
                     c8 = 1.0 / 40320, c9 = 1.0 / 362880, c10 = 1.0 / 3628800, c11 = 1.0 / 39916800,
                     c12 = 1.0 / 479001600, c13 = 1.0 / 6227020800;
    const V T = x * log2e + rounder;
    const V n = T - rounder;
    const V hi = x - n * ln2hi, lo = n * ln2lo;
    const V r = hi - lo;
    const V r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    const V p = ((c2 + c3 * r) + (c4 + c5 * r) * r2) + ((c6 + c7 * r) + (c8 + c9 * r) * r2) * r4 +
                ((c10 + c11 * r) + (c12 + c13 * r) * r2) * r8;
    return twotothe(T) * (1.0 + (hi - (lo - r2 * p)));
}

// Two doubles side by side, a value type for the functions above where a
// source evaluates a few of them together without Highway's dispatch: the
// vector extension of GCC and Clang, an SSE2 register on x86-64 and the
// same operations lane by lane where there is no vector unit.
struct twolanes {
    using vector = double __attribute__((vector_size(16)));
    using integers = std::int64_t __attribute__((vector_size(16)));
    vector v;
    twolanes() = default;
    twolanes(double x) : v{x, x} {}
    twolanes(double a, double b) : v{a, b} {}
    twolanes(vector x) : v(x) {}
    double operator[](int i) const { return v[i]; }
};
inline twolanes operator+(twolanes a, twolanes b) { return a.v + b.v; }
inline twolanes operator-(twolanes a, twolanes b) { return a.v - b.v; }
inline twolanes operator*(twolanes a, twolanes b) { return a.v * b.v; }
inline twolanes operator/(twolanes a, twolanes b) { return a.v / b.v; }
inline twolanes operator-(twolanes a) { return -a.v; }
inline twolanes exponentsplit(twolanes x, twolanes &m) {
    using integers = twolanes::integers;
    integers b;
    std::memcpy(&b, &x.v, sizeof b);
    const integers k = (b - lowestmantissa) >> 52;
    b -= k << 52;
    std::memcpy(&m.v, &b, sizeof b);
    // k as a double: the bits of k + rounder are rounder's plus k.
    std::int64_t r;
    std::memcpy(&r, &rounder, sizeof r);
    const integers kr = k + r;
    twolanes y;
    std::memcpy(&y.v, &kr, sizeof kr);
    return y - twolanes(rounder);
}
inline twolanes twotothe(twolanes T) {
    using unsigneds = std::uint64_t __attribute__((vector_size(16)));
    unsigneds b;
    std::memcpy(&b, &T.v, sizeof b);
    b = (b + 1023) << 52;
    twolanes y;
    std::memcpy(&y.v, &b, sizeof b);
    return y;
}
