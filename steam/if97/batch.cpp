// The batch routines: states of many inputs, and both phases on the
// saturation line at many pressures or temperatures, in pieces shared by the
// library's pool of threads, each state by the one-state routine.
#include <algorithm>
#include <array>
#include <limits>
#include <mutex>

#include <steam/if97.h>

#include "steam/if97/if97internal.h"
#include "steam/if97/transport.h"
#include "steam/pool.h"

namespace steam::if97 {

double fieldof(const state &s, field name) {
    switch (name) {
        case field::p: return s.p;
        case field::t: return s.t;
        case field::region: return s.region;
        case field::x: return s.x;
        case field::v: return s.v;
        case field::rho: return s.rho;
        case field::u: return s.u;
        case field::h: return s.h;
        case field::s: return s.s;
        case field::cp: return s.cp;
        case field::cv: return s.cv;
        case field::w: return s.w;
        case field::g: return s.g;
        case field::f: return s.f;
        case field::z: return s.z;
        case field::alphav: return s.alphav;
        case field::kappat: return s.kappat;
        case field::kappas: return s.kappas;
        case field::mujt: return s.mujt;
        case field::deltat: return s.deltat;
        case field::dpdt: return s.dpdt;
        case field::epsilon: return s.epsilon;
        case field::mu: return s.mu;
        case field::nu: return s.nu;
        case field::k: return s.k;
        case field::alpha: return s.alpha;
        case field::pr: return s.pr;
        case field::branch: return s.branch;
        case field::branches: return s.branches;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

namespace {

// The part a field needs (0: none).
unsigned partof(field f) {
    if (f == field::mu || f == field::nu || f == field::k || f == field::alpha || f == field::pr)
        return transportpart;
    return f == field::epsilon ? dielectricpart : 0;
}

// The parts the columns need.
template <class C>
unsigned partsof(const C *columns, std::size_t ncolumns) {
    unsigned parts = 0;
    for (std::size_t j = 0; j < ncolumns; ++j) parts |= partof(columns[j].name);
    return parts;
}

// A field's value in a batch where the state failed.
double failedvalue(field f) { return f == field::region ? 0 : std::numeric_limits<double>::quiet_NaN(); }

constexpr std::size_t piece = steam::detail::batchpiece;

// The member of fields that holds the field name, or null for a field
// that a (p, T) state of regions 1, 2 and 5 takes elsewhere.
template <class T>
T *memberof(detail::gibbsfields<T> &fields, field name) {
    T *m = nullptr;
    detail::eachfield(fields, fields, [&](field f, T &x, T &) {
        if (f == name) m = &x;
    });
    return m;
}

// The (p, T) states of regions 1, 2 and 5 among elements [begin, end),
// their fields on SIMD lanes (detail::fieldsmany: the bits of region1,
// region2 and region5), only those the columns name, straight into the
// columns where the piece is one region's alone; with parts, each state
// made of its fields (as the one-state routine makes it) and its parts, and
// put(i, state). The others are left to other(i).
template <class P, class O>
void ptlanes(const double *p, const double *t, std::size_t begin, std::size_t end, unsigned parts,
             const column *columns, std::size_t ncolumns, P put, O other) {
    struct group {
        int region;
        std::size_t count;
        std::array<std::size_t, piece> index;
        std::array<double, piece> p, t;
    };
    static thread_local group groups[3];
    static thread_local detail::gibbsfields<std::array<double, piece>> scratch;
    groups[0].region = 1, groups[1].region = 2, groups[2].region = 5;
    for (group &g : groups) g.count = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const int region = detail::inpt(p[i], t[i]) ? detail::regionof(p[i], t[i]) : 0;
        group *g = region == 1 ? &groups[0] : region == 2 ? &groups[1] : region == 5 ? &groups[2] : nullptr;
        if (!g) {
            other(i);
            continue;
        }
        g->index[g->count] = i;
        g->p[g->count] = p[i];
        g->t[g->count] = t[i];
        ++g->count;
    }
    for (group &g : groups) {
        if (g.count == 0) continue;
        // The piece is this group's alone, in order: element k is begin + k.
        const bool whole = parts == 0 && g.count == end - begin;
        detail::gibbsfields<double *> out{};
        for (std::size_t j = 0; j < ncolumns; ++j) {
            double **m = memberof(out, columns[j].name);
            if (m && !*m) *m = whole ? columns[j].values + begin : memberof(scratch, columns[j].name)->data();
        }
        if (parts) detail::eachfield(out, scratch, [](field, double *&o, std::array<double, piece> &a) { o = a.data(); });
        detail::fieldsmany(g.region, g.p.data(), g.t.data(), g.count, out);
        if (parts) {
            for (std::size_t k = 0; k < g.count; ++k) {
                detail::gibbsfields<double> d;
                detail::eachfield(d, out, [&](field, double &x, double *o) { x = o[k]; });
                state s = detail::withfields(d, g.p[k], g.t[k], g.region);
                detail::fillparts(s, parts);
                put(g.index[k], s);
            }
            continue;
        }
        for (std::size_t j = 0; j < ncolumns; ++j) {
            double *to = columns[j].values;
            double *const *m = memberof(out, columns[j].name);
            if (m && *m == to + begin) continue;
            if (m)
                for (std::size_t k = 0; k < g.count; ++k) to[g.index[k]] = (*m)[k];
            else
                for (std::size_t k = 0; k < g.count; ++k)
                    to[g.index[k]] = fieldof(steam::detail::blankstate(g.p[k], g.t[k], g.region), columns[j].name);
        }
    }
}

// The failed elements of one piece: how many, the first and its message.
struct failures {
    std::size_t count = 0, first = std::numeric_limits<std::size_t>::max();
    std::string why;
    void add(std::size_t i, const std::string &message) {
        if (i < first) {
            first = i;
            why = message;
        }
        ++count;
    }
};

// Elements [0, n) in pieces shared by the pool, each piece by
// each(begin, end, failures &); the batch's status from the pieces'.
template <class E>
batchstatus inpieces(std::size_t n, unsigned threads, E each) {
    batchstatus status{0, n, {}};
    std::mutex m;
    steam::detail::parallelfor(n, piece, threads, [&](std::size_t begin, std::size_t end) {
        failures f;
        each(begin, end, f);
        if (f.count == 0) return;
        std::lock_guard<std::mutex> lock(m);
        status.failed += f.count;
        if (f.first < status.first) {
            status.first = f.first;
            status.why = std::move(f.why);
        }
    });
    if (status.failed == 0) status.first = 0;
    return status;
}

// The states routine(a[i], b[i]), i < n, into the columns; (p, T) states
// (pt true) through ptlanes with parts.
template <class F>
batchstatus run(F routine, const double *a, const double *b, std::size_t n, const column *columns,
                std::size_t ncolumns, unsigned threads, bool pt = false, unsigned parts = 0) {
    return inpieces(n, threads, [&](std::size_t begin, std::size_t end, failures &failed) {
        const auto put = [&](std::size_t i, const state &s) {
            for (std::size_t j = 0; j < ncolumns; ++j) columns[j].values[i] = fieldof(s, columns[j].name);
        };
        // One state by the one-state routine.
        const auto one = [&](std::size_t i) {
            const result<state> r = routine(a[i], b[i]);
            if (r) return put(i, *r);
            for (std::size_t j = 0; j < ncolumns; ++j) columns[j].values[i] = failedvalue(columns[j].name);
            failed.add(i, r.error().message);
        };
        if (pt)
            ptlanes(a, b, begin, end, parts, columns, ncolumns, put, one);
        else
            for (std::size_t i = begin; i < end; ++i) one(i);
    });
}

}  // namespace

batchstatus batch(pair inputs, const double *a, const double *b, std::size_t n, const column *columns,
                  std::size_t ncolumns, unsigned threads) {
    const unsigned parts = partsof(columns, ncolumns);
    const auto routine = inputs == pair::pt ? ptparts : inputs == pair::ph ? phparts : psparts;
    return run([&](double x, double y) { return routine(x, y, parts); }, a, b, n, columns, ncolumns, threads,
               inputs == pair::pt, parts);
}

batchstatus batch(property a, property b, int branch, const double *x, const double *y, std::size_t n,
                  const column *columns, std::size_t ncolumns, unsigned threads) {
    return run([&](double u, double v) { return frompair(a, u, b, v, branch); }, x, y, n, columns, ncolumns,
               threads);
}

batchstatus satbatch(saturationby input, const double *x, std::size_t n, const satcolumn *columns,
                     std::size_t ncolumns, double *sigma, unsigned threads) {
    const unsigned parts = partsof(columns, ncolumns);
    const auto routine = input == saturationby::pressure ? satbypressureparts : satbytemperatureparts;
    return inpieces(n, threads, [&](std::size_t begin, std::size_t end, failures &failed) {
        for (std::size_t i = begin; i < end; ++i) {
            const result<saturation> r = routine(x[i], parts);
            if (!r) {
                for (std::size_t j = 0; j < ncolumns; ++j) columns[j].values[i] = failedvalue(columns[j].name);
                if (sigma) sigma[i] = std::numeric_limits<double>::quiet_NaN();
                failed.add(i, r.error().message);
                continue;
            }
            for (std::size_t j = 0; j < ncolumns; ++j)
                columns[j].values[i] = fieldof(columns[j].of == phase::liquid ? r->liquid : r->vapour, columns[j].name);
            // As the saturation's transport part fills it.
            if (sigma) sigma[i] = surfacetension(r->t);
        }
    });
}

}  // namespace steam::if97
