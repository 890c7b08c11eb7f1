// The sums of IF97's basic equations over a value type V: double for one
// state, a SIMD vector of doubles for several at once (steam/if97/lanes-inl.h),
// the same operations in the same order either way, so that each lane has
// the bits of the one-state sums. V takes +, -, *, / with V and double, and
// is made from a double.
//
// No include guard and no includes: steam/if97/if97internal.h includes this
// once into namespace steam::if97::detail, and lanes-inl.h once into each
// SIMD target's namespace.

// x^k for k = LO..HI, built by repeated multiplication from x and 1/x in
// four interleaved chains (x^k = x^(k-4) x^4). Each power is within a few
// units in the last place of the exact one (about k/4 + 2 rounding steps),
// which the sums below tolerate: their high powers carry small coefficients.
template <int LO, int HI, class V = double>
struct powers {
    static_assert(LO <= 0 && HI >= 0);
    using value = V;
    std::array<V, HI - LO + 1> v;
    V operator[](int k) const { return v[k - LO]; }
    template <int k>
    V at() const {
        return v[k - LO];
    }
};
template <int LO, int HI, class V>
powers<LO, HI, V> powtable(V x) {
    powers<LO, HI, V> t;
    V *up = t.v.data() - LO;  // up[k] = x^k, for negative k too
    up[0] = V(1.0);
    if constexpr (HI >= 1) up[1] = x;
    if constexpr (HI >= 2) up[2] = x * x;
    if constexpr (HI >= 3) up[3] = up[2] * x;
    if constexpr (HI >= 4) {
        const V x4 = up[2] * up[2];
        for (int k = 4; k <= HI; ++k) up[k] = up[k - 4] * x4;
    }
    if constexpr (LO < 0) {
        const V y = V(1.0) / x, y2 = y * y;
        up[-1] = y;
        if constexpr (LO <= -2) up[-2] = y2;
        if constexpr (LO <= -3) up[-3] = y2 * y;
        if constexpr (LO <= -4) {
            const V y4 = y2 * y2;
            for (int k = 4; k <= -LO; ++k) up[-k] = up[-(k - 4)] * y4;
        }
    }
    return t;
}

// The powers x^e that a set of tables' exponents (of either sign) name,
// each made once by one multiplication of two made before it, from x^0 = 1,
// x^1 = x and x^-1 = 1/x: the pair chosen is the one of least depth (the
// longest chain of multiplications behind it), and an exponent that no two
// made ones add up to is made from its halves. Only the powers named and
// those halves are made, in registers, each within a few units in the last
// place of the exact one (at most one rounding per level of depth above the
// error x itself carries), which the sums tolerate: their high powers carry
// small coefficients.
struct powerplan {
    static constexpr int most = 128;
    int n = 0;                            // powers made
    int e[most]{}, a[most]{}, b[most]{};  // x^e[i] = x^e[a[i]] * x^e[b[i]]
    int depth[most]{};
    constexpr int find(int k) const {
        for (int i = 0; i < n; ++i)
            if (e[i] == k) return i;
        return -1;
    }
    constexpr void add(int k, int i, int j, int d) {
        if (n == most) throw "too many powers";
        e[n] = k, a[n] = i, b[n] = j, depth[n] = d;
        ++n;
    }
    constexpr void make(int k) {
        if (find(k) >= 0) return;
        const int sign = k < 0 ? -1 : 1, m = k * sign;
        int bi = -1, bj = -1, bd = 1 << 30;
        for (int i = 0; i < n; ++i) {
            const int u = e[i] * sign;
            if (u <= 0 || 2 * u < m) continue;
            const int j = find(sign * (m - u));
            if (j < 0) continue;
            const int d = depth[i] > depth[j] ? depth[i] : depth[j];
            if (d < bd) bi = i, bj = j, bd = d;
        }
        if (bi < 0) {
            make(sign * (m / 2));
            make(sign * (m - m / 2));
            bi = find(sign * (m - m / 2)), bj = find(sign * (m / 2));
            bd = depth[bi] > depth[bj] ? depth[bi] : depth[bj];
        }
        add(k, bi, bj, bd + 1);
    }
};
template <const auto &...T>
constexpr powerplan planof() {
    powerplan P;
    P.add(0, -1, -1, 0);
    P.add(1, -1, -1, 0);
    bool negative = false;
    int most = 0;
    const auto scan = [&](const auto &table) {
        for (const int k : table) {
            negative = negative || k < 0;
            most = most > (k < 0 ? -k : k) ? most : (k < 0 ? -k : k);
        }
    };
    (scan(T), ...);
    // 1/x costs a division: its depth counts as that of a few products.
    if (negative) P.add(-1, -1, -1, 3);
    // Smallest magnitude first, so that the large ones find their halves.
    for (int m = 2; m <= most; ++m)
        for (const int sign : {1, -1}) {
            bool named = false;
            const auto look = [&](const auto &table) {
                for (const int k : table) named = named || k == sign * m;
            };
            (look(T), ...);
            if (named) P.make(sign * m);
        }
    return P;
}
template <const auto &...T>
inline constexpr powerplan planfor = planof<T...>();

// The powers of x that the tables T name, by their plan.
template <class V, const auto &...T>
struct powerset {
    using value = V;
    static constexpr const powerplan &plan = planfor<T...>;
    std::array<V, plan.n> v;
    template <int k>
    V at() const {
        constexpr int i = plan.find(k);
        static_assert(i >= 0, "a power the tables do not name");
        return v[i];
    }
};
// byx is 1/x, for tables that name negative powers: the caller's, where
// it has a way to it beside x rather than after it.
template <const auto &...T, class V>
powerset<V, T...> powersetof(V x, V byx) {
    using P = powerset<V, T...>;
    P s;
    const auto make = [&]<std::size_t i>() {
        constexpr int k = P::plan.e[i];
        if constexpr (k == 0)
            s.v[i] = V(1.0);
        else if constexpr (k == 1)
            s.v[i] = x;
        else if constexpr (k == -1 && P::plan.a[i] < 0)
            s.v[i] = byx;
        else
            s.v[i] = s.v[P::plan.a[i]] * s.v[P::plan.b[i]];
    };
    [&]<std::size_t... i>(std::index_sequence<i...>) {
        (make.template operator()<i>(), ...);
    }(std::make_index_sequence<P::plan.n>());
    return s;
}
template <const auto &...T, class V>
powerset<V, T...> powersetof(V x) {
    if constexpr (planfor<T...>.find(-1) >= 0)
        return powersetof<T...>(x, V(1.0) / x);
    else
        return powersetof<T...>(x, x);
}
// 1/x, from the powers of x where they hold it.
template <class P, class V>
V inverseof(const P &powers, V x) {
    if constexpr (P::plan.find(-1) >= 0)
        return powers.template at<-1>();
    else
        return V(1.0) / x;
}

// A dimensionless free energy and its derivatives, as energy (declared
// before this, which energies<double> is) for each lane.
template <class V>
struct energiesof {
    V f, fa, faa, fb, fbb, fab;
};
template <class V>
struct energiestype {
    using type = energiesof<V>;
};
template <>
struct energiestype<double> {
    using type = energy;
};
template <class V>
using energies = typename energiestype<V>::type;

// sum n a^I b^J with its first and second derivatives in a and b, from the
// tables I, J, n of a release, whose rows are in ascending order of I, and
// the powers of a and b that the tables name (powtable or powersetof). The terms of each I
// are summed first, in table order, then those sums in order of I:
//   S_I = sum n b^J, then f = sum a^I S_I, with the derivatives alike.
// The two steps are bsums and asums, series both at once; a region solved
// along an isotherm keeps the S_I of its b = tau and takes only asums for
// each a = delta. The loops are unrolled at compile time, so that each
// exponent and factor is a constant in the code.

// S_I, with its first and second derivatives in b (times b and b^2 ... as
// the derivatives of b^J: J b^J and J (J - 1) b^J), one per distinct I.
template <std::size_t K, class V = double>
struct partialsums {
    std::array<V, K> g{}, gj{}, gjj{};
};

// sum + c x, or c x where first (the sum's first term). The sums below
// start from their first term rather than from 0 + it, and leave out the
// terms whose factor c is 0, so that neither costs an operation or a step
// of the sum's chain; the bits are those of the sums from 0 with every
// term, but for the sign of a sum that is exactly 0. A sum without a term
// keeps the 0 it was made with.
template <int c, bool first, class V>
void addterm(V &sum, V x) {
    if constexpr (c != 0) {
        V y;
        if constexpr (c == 1)
            y = x;
        else
            y = double(c) * x;
        if constexpr (first)
            sum = y;
        else
            sum += y;
    }
}
// Whether row k is the first of rows lo..k whose factor f(row) is not 0,
// lo the first row of k's group (k itself if not 0).
template <class F>
constexpr bool firstterm(std::size_t lo, std::size_t k, F f) {
    if (f(k) == 0) return false;
    for (std::size_t r = lo; r < k; ++r)
        if (f(r) != 0) return false;
    return true;
}

template <const auto &I, const auto &J, const auto &n, class P, class V = typename P::value>
partialsums<distinctcount<I>(), V> bsums(const P &B) {
    constexpr std::size_t N = std::size(n);
    static_assert(std::size(I) == N && std::size(J) == N);
    partialsums<distinctcount<I>(), V> S;
    const auto term = [&]<std::size_t k>() {
        constexpr std::size_t m = distinctindex<I>(k);
        constexpr std::size_t lo = [] {
            std::size_t r = k;
            while (r > 0 && I[r - 1] == I[k]) --r;
            return r;
        }();
        constexpr auto one = [](std::size_t) { return 1; };
        constexpr auto j = [](std::size_t r) { return J[r]; };
        constexpr auto jj = [](std::size_t r) { return J[r] * (J[r] - 1); };
        const V t = n[k] * B.template at<J[k]>();
        addterm<1, firstterm(lo, k, one)>(S.g[m], t);
        addterm<J[k], firstterm(lo, k, j)>(S.gj[m], t);
        addterm<J[k] * (J[k] - 1), firstterm(lo, k, jj)>(S.gjj[m], t);
    };
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        (term.template operator()<k>(), ...);
    }(std::make_index_sequence<N>());
    return S;
}

// f and its derivatives from the S_I of b at a, before their division by
// a, b and their products: sum a^I S_I, sum I a^I S_I, sum I (I - 1) a^I
// S_I, and alike with the S_I's derivatives. With full false only the
// first three.
template <class V>
struct rawsums {
    V s, si, sii, sj, sjj, sij;
};
template <const auto &I, bool full, std::size_t K, class P, class V>
rawsums<V> araw(const partialsums<K, V> &S, const P &A) {
    constexpr auto Is = distinct<I>();
    rawsums<V> r{V(0.0), V(0.0), V(0.0), V(0.0), V(0.0), V(0.0)};
    const auto flush = [&]<std::size_t m>() {
        constexpr int i = Is[m];
        constexpr auto i1 = [](std::size_t q) { return distinct<I>()[q]; };
        constexpr auto i2 = [](std::size_t q) { return distinct<I>()[q] * (distinct<I>()[q] - 1); };
        constexpr bool first = m == 0, firsti = firstterm(0, m, i1), firstii = firstterm(0, m, i2);
        const V p = A.template at<i>(), x = p * S.g[m];
        addterm<1, first>(r.s, x);
        addterm<i, firsti>(r.si, x);
        addterm<i * (i - 1), firstii>(r.sii, x);
        if constexpr (full) {
            const V xj = p * S.gj[m];
            addterm<1, first>(r.sj, xj);
            addterm<i, firsti>(r.sij, xj);
            addterm<1, first>(r.sjj, p * S.gjj[m]);
        }
    };
    [&]<std::size_t... m>(std::index_sequence<m...>) {
        (flush.template operator()<m>(), ...);
    }(std::make_index_sequence<K>());
    return r;
}
// f and its derivatives from the S_I of b at a. With full false only f,
// a fa and a^2 faa, in the places of f, fa and faa (the others NaN): what a
// density solved from a pressure needs, without a division.
template <const auto &I, bool full = true, std::size_t K, class P, class V>
energies<V> asums(const partialsums<K, V> &S, const P &A, V a, V b) {
    const rawsums<V> r = araw<I, full>(S, A);
    if constexpr (!full) {
        const V nan(std::numeric_limits<double>::quiet_NaN());
        return {r.s, r.si, r.sii, nan, nan, nan};
    }
    return {r.s, r.si / a, r.sii / (a * a), r.sj / b, r.sjj / (b * b), r.sij / (a * b)};
}
// The same with 1/a and 1/b given, multiplied in where asums divides: two
// divisions at most where asums takes five, and none where the powers hold
// both (inverseof).
template <const auto &I, std::size_t K, class P, class V>
energies<V> asumsby(const partialsums<K, V> &S, const P &A, V bya, V byb) {
    const rawsums<V> r = araw<I, true>(S, A);
    return {r.s, r.si * bya, r.sii * (bya * bya), r.sj * byb, r.sjj * (byb * byb), r.sij * (bya * byb)};
}

// The sums of a table from the powers of a (A) and of b (B), built before:
// the sums alone.
template <const auto &I, const auto &J, const auto &n, class PA, class PB, class V>
energies<V> series(const PA &A, const PB &B, V a, V b) {
    return asumsby<I>(bsums<I, J, n>(B), A, inverseof(A, a), inverseof(B, b));
}
// a and b with the powers of them that a table names, and 1/a and 1/b.
template <class V, const auto &I, const auto &J>
struct powerpair {
    powerset<V, I> A;
    powerset<V, J> B;
    V a, b, bya, byb;
};
template <const auto &I, const auto &J, class V>
powerpair<V, I, J> powersof(V a, V b) {
    powerpair<V, I, J> P{powersetof<I>(a), powersetof<J>(b), a, b, a, b};
    P.bya = inverseof(P.A, a), P.byb = inverseof(P.B, b);
    return P;
}
// The same with 1/b given (as powersetof), I's exponents not negative.
template <const auto &I, const auto &J, class V>
powerpair<V, I, J> powersof(V a, V b, V byb) {
    powerpair<V, I, J> P{powersetof<I>(a), powersetof<J>(b, byb), a, b, a, byb};
    P.bya = inverseof(P.A, a);
    return P;
}
template <const auto &I, const auto &J, const auto &n, class V>
energies<V> series(const powerpair<V, I, J> &P) {
    return asumsby<I>(bsums<I, J, n>(P.B), P.A, P.bya, P.byb);
}
template <const auto &I, const auto &J, const auto &n, class V>
energies<V> series(V a, V b) {
    return series<I, J, n>(powersof<I, J>(a, b));
}

// A residual part r of a Gibbs energy in (pi, tau) plus the ideal-gas part
// ln pi + o, where o = sum n0 tau^J0 is the series of the ideal-gas part's
// table, lnpi = ln pi and bypi = 1/pi.
template <class V>
energies<V> withideal(energies<V> r, const energies<V> &o, V bypi, V lnpi) {
    r.f += lnpi + o.f;
    r.fa += bypi;
    r.faa -= bypi * bypi;
    r.fb += o.fb;
    r.fbb += o.fbb;
    return r;
}
