// The Gibbs energies of regions 1, 2 and 5 over a value type V, as
// series-inl.h: double for one state, a SIMD vector for a batch's lanes.
// Each takes the powers of its variables (the ...powers functions);
// regions 2 and 5 give their sums (gassums), which withideal completes with
// ln pi, taken by the caller with lnof (lnpi for one state), so that every
// lane has the bits of one state.
//
// No include guard and no includes: included with series-inl.h, into
// namespace steam::if97::detail and into each SIMD target's namespace, after
// steam/if97/tables125.h.

template <class V>
using gaspowers1 = powerpair<V, R1I, R1J>;
// The variable in tau of region 1's or 2's residual part, b = tau - 1.222
// or tau - 0.5, and 1/b, from t (beside tau rather than after it); the
// powers of tau of region 2's ideal-gas part alike. An isotherm's sums
// (state.cpp) take them too.
template <class V>
struct taupart {
    V b, byb;
};
template <class V>
taupart<V> region1tau(V t) {
    return {tstar1 / t - 1.222, t / (tstar1 - 1.222 * t)};
}
template <class V>
taupart<V> region2tau(V t) {
    return {tstar2 / t - 0.5, t / (tstar2 - 0.5 * t)};
}
template <class V>
powerset<V, R2J0> region2idealpowers(V t) {
    return powersetof<R2J0>(tstar2 / t, t * (1 / tstar2));
}
template <class V>
gaspowers1<V> region1powers(V p, V t) {
    const taupart<V> b = region1tau(t);
    return powersof<R1I, R1J>(7.1 - p / pstar1, b.b, b.byb);
}
// Equation 7: gamma = sum n (7.1 - pi)^I (tau - 1.222)^J, from the series
// in a = 7.1 - pi: d/dpi of a^I is -I a^(I - 1).
template <class G>
G region1sign(G g) {
    g.fa = -g.fa;
    g.fab = -g.fab;
    return g;
}
template <class V>
energies<V> region1gibbs(const gaspowers1<V> &P) {
    return region1sign(series<R1I, R1J, R1n>(P));
}

// The residual part's powers, of pi and tau - 0.5, and the ideal-gas
// part's, of tau.
template <class V>
struct gaspowers2 {
    powerpair<V, R2I, R2J> r;
    powerset<V, R2J0> o;
    V tau;
};
template <class V>
gaspowers2<V> region2powers(V p, V t) {
    const taupart<V> b = region2tau(t);
    return {powersof<R2I, R2J>(p / pstar2, b.b, b.byb), region2idealpowers(t), tstar2 / t};
}
// The ideal-gas part's sums, of the powers o of tau (pi^0 = 1).
template <const auto &I0, const auto &J0, const auto &n0, class PB, class V>
energies<V> idealsums(const PB &o, V tau) {
    return asumsby<I0>(bsums<I0, J0, n0>(o), powersetof<I0>(V(1.0)), V(1.0), inverseof(o, tau));
}
// A gas's Gibbs energy (regions 2 and 5) as its sums, the residual part r,
// the ideal-gas part's o and 1/pi, which withideal completes with ln pi.
// ln pi is taken after the sums: its chain of operations is not a state's
// longest, and taken first it holds back those of the sums on their way
// through the processor.
template <class V>
struct gassums {
    energies<V> r, o;
    V bypi;
};
template <class V>
energies<V> withideal(const gassums<V> &S, V lnpi) {
    return withideal(S.r, S.o, S.bypi, lnpi);
}
// Equations 16 and 17: ln pi + sum n0 tau^J0 + sum n pi^I (tau - 0.5)^J.
template <class V>
gassums<V> region2sums(const gaspowers2<V> &P) {
    return {series<R2I, R2J, R2n>(P.r), idealsums<R2I0, R2J0, R2n0>(P.o, P.tau), P.r.bya};
}

// Region 5's powers of pi and of tau, the latter for both parts.
template <class V>
struct gaspowers5 {
    powerset<V, R5I> A;
    powerset<V, R5J, R5J0> B;
    V pi, tau;
};
template <class V>
gaspowers5<V> region5powers(V p, V t) {
    // 1/tau from t, beside tau rather than after it.
    const V pi = p / pstar5, tau = tstar5 / t;
    return {powersetof<R5I>(pi), powersetof<R5J, R5J0>(tau, t * (1 / tstar5)), pi, tau};
}
// Equations 33 and 34: ln pi + sum n0 tau^J0 + sum n pi^I tau^J.
template <class V>
gassums<V> region5sums(const gaspowers5<V> &P) {
    const V bypi = inverseof(P.A, P.pi);
    return {asumsby<R5I>(bsums<R5I, R5J, R5n>(P.B), P.A, bypi, inverseof(P.B, P.tau)),
            idealsums<R5I0, R5J0, R5n0>(P.B, P.tau), bypi};
}

// The thermodynamic fields of a state at (p, t) from its Gibbs energy g in
// (pi, tau), pi = p/pstar, tau = tstar/t (R7-97(2012), Tables 3, 12 and
// 39). The quotients of g's derivatives are taken through four
// reciprocals, each shared by the fields with that denominator and made two
// at a time from one division (1/(x y) times y is 1/x; within the
// formulation's range no such product leaves the range of a double), and
// the speed of sound as the root of kappas p v, written as 1000 R T fa^2
// ttg / (mix^2 - faa ttg) (pi cancels) so that its division and root follow
// the energies directly rather than the reciprocals: the root ends the
// longest chain of dependent operations of a state.
template <class V>
struct gibbsfields {
    V v, rho, u, h, s, cp, cv, w, g, f, z, alphav, kappat, kappas, mujt, deltat, dpdt;
};
template <class V>
[[gnu::always_inline]] inline gibbsfields<V> fieldsofgibbs(const energies<V> &g, V p, V t, double pstar, double tstar) {
    const double ps = 1 / pstar;
    const V pi = p / pstar, tau = tstar / t, rt = R * t;
    const V ttg = tau * tau * g.fbb, mix = g.fa - tau * g.fab;
    const V fat = g.fa * t, faat = g.faa * t, d = pi * (mix * mix - g.faa * ttg);
    const V r1 = V(1.0) / (fat * ttg), r2 = V(1.0) / (faat * d);
    const V byfat = ttg * r1, byttg = fat * r1, byfaat = d * r2, byd = faat * r2;
    gibbsfields<V> s;
    s.z = pi * g.fa;
    // R T / p in kJ/(kg MPa) is 1e-3 m3/kg.
    s.v = rt * pi * g.fa / (1000 * p);
    s.rho = V(1.0) / s.v;
    s.u = rt * (tau * g.fb - pi * g.fa);
    s.h = rt * tau * g.fb;
    s.s = R * (tau * g.fb - g.f);
    s.cp = -R * ttg;
    s.cv = R * (mix * mix * t * byfaat - ttg);
    s.g = rt * g.f;
    s.f = rt * (g.f - pi * g.fa);
    s.alphav = mix * byfat;
    s.kappat = -g.faa * t * byfat * ps;
    s.kappas = g.fa * ttg * byd;
    s.w = sqrt(1000 * rt * g.fa * g.fa * ttg / (mix * mix - g.faa * ttg));
    s.deltat = rt * tau * g.fab * ps;
    s.mujt = t * tau * g.fab * byttg * ps;
    s.dpdt = -mix * pstar * byfaat;
    return s;
}

// f(name, a.x, b.x) for each field x of two gibbsfields, name its field.
template <class A, class B, class F>
void eachfield(A &&a, B &&b, F f) {
    f(field::v, a.v, b.v);
    f(field::rho, a.rho, b.rho);
    f(field::u, a.u, b.u);
    f(field::h, a.h, b.h);
    f(field::s, a.s, b.s);
    f(field::cp, a.cp, b.cp);
    f(field::cv, a.cv, b.cv);
    f(field::w, a.w, b.w);
    f(field::g, a.g, b.g);
    f(field::f, a.f, b.f);
    f(field::z, a.z, b.z);
    f(field::alphav, a.alphav, b.alphav);
    f(field::kappat, a.kappat, b.kappat);
    f(field::kappas, a.kappas, b.kappas);
    f(field::mujt, a.mujt, b.mujt);
    f(field::deltat, a.deltat, b.deltat);
    f(field::dpdt, a.dpdt, b.dpdt);
}
