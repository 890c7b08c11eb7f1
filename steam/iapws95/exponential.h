// exp(x) written inline from the basic operations of IEEE arithmetic alone,
// for the Helmholtz energy's exponentials: several of them at once without
// a call between, and the same bits on every CPU and in every vector width
// the compiler chooses (no table, no fused operation). Within about one
// unit in the last place of the correctly rounded value.
// Not installed.
#pragma once

#include <cstdint>
#include <cstring>

namespace steam::iapws95::detail {

// The bits of a double as an integer, and back (std::bit_cast where every
// library the project builds with has it).
inline std::int64_t bitsof(double x) {
    std::int64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
inline double doubleof(std::int64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// The least and greatest x of exponential: its values are normal doubles.
inline constexpr double exponentialmin = -708.0;
inline constexpr double exponentialmax = 709.0;

// e^x for x from exponentialmin to exponentialmax (outside them the value is
// not e^x).
inline double exponential(double x) {
    // x = k ln 2 + r, |r| <= ln 2 / 2: k rounded to an integer by the shift
    // 1.5 2^52, whose sum with x / ln 2 carries k in its last bits; ln 2 in
    // two parts, the first with 32 significant bits, so that k times it and
    // its difference from x are exact.
    constexpr double log2e = 1.4426950408889634;
    constexpr double shift = 0x1.8p52;
    constexpr double ln2hi = 0x1.62e42fee00000p-1, ln2lo = 0x1.a39ef35793c76p-33;
    const double kshifted = x * log2e + shift;
    const double k = kshifted - shift;
    const double r = (x - k * ln2hi) - k * ln2lo;
    // e^r = 1 + r + r^2 q(r), q the Taylor series from 1/2! to 1/13! (the
    // rest below 1e-17 of e^r), its even and odd parts in r^2 side by side;
    // the small r^2 q added to r first keeps the rounding near half a unit.
    constexpr double c[14] = {1.0,
                              1.0,
                              1.0 / 2,
                              1.0 / 6,
                              1.0 / 24,
                              1.0 / 120,
                              1.0 / 720,
                              1.0 / 5040,
                              1.0 / 40320,
                              1.0 / 362880,
                              1.0 / 3628800,
                              1.0 / 39916800,
                              1.0 / 479001600,
                              1.0 / 6227020800};
    const double r2 = r * r;
    const double even = c[2] + r2 * (c[4] + r2 * (c[6] + r2 * (c[8] + r2 * (c[10] + r2 * c[12]))));
    const double odd = c[3] + r2 * (c[5] + r2 * (c[7] + r2 * (c[9] + r2 * (c[11] + r2 * c[13]))));
    const double p = 1.0 + (r + r2 * (even + r * odd));
    // 2^k from its exponent field.
    const std::int64_t kbits = bitsof(kshifted) - bitsof(shift);
    return p * doubleof((kbits + 1023) << 52);
}

}  // namespace steam::iapws95::detail
