// The entry points of the WebAssembly build: plain C functions over the
// property library and the shared unit layer, for web/steam.js. Inputs come
// in the unit system the user typed them in (units::international: kPa, °C,
// kJ/kg, kJ/(kg K), m3/kg, kg/m3; units::british: psi, °F, BTU/lb,
// BTU/(lb °R), ft3/lb, lb/ft3) and are read into library units here, as the
// console and steamcalc read them. A call leaves its numbers in one array of
// doubles and its failure message (or a table's csv) in one text; both stay
// valid until the next call. web_fields names the numbers of each call.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <steam/iapws95.h>
#include <steam/if97.h>
#include <steam/steam.h>

#include "typed.h"
#include "units.h"

namespace {

std::vector<double> values;
std::string text;

// Models, in the order of web/steam.js's model names.
enum model { classic, if97, iapws95 };

// Kinds of input, as web_pairs names them.
enum kind { pressure, temperature, enthalpy, entropy, energy, volume, density, quality };
constexpr const char *kindnames[] = {"pressure", "temperature", "enthalpy", "entropy",
                                     "energy",   "volume",      "density",  "quality"};

// A typed value of kind k in the library's unit, read in the unit a bare
// number has in unitsys (units::defaultunit); a quality has none.
double entry(int k, int unitsys, double value) {
    using K = units::kind;
    constexpr K of[] = {K::pressure, K::temperature, K::enthalpy, K::entropy,
                        K::enthalpy, K::volume,      K::density};
    if (k == quality) return value;
    return units::defaultunit(of[k], unitsys).tolibrary(value);
}

// Failures through the text: the library's message, no numbers.
int refused(const std::string &message) {
    text = message;
    values.clear();
    return 0;
}

// The numbers of a call and their names: put appends a value, and in the
// naming pass (names not null) its name, a prefix and '.' marking a nested
// object (british.P_psia).
struct sink {
    std::string *names = nullptr;
    void operator()(const char *name, double v) const {
        if (names) {
            if (!names->empty()) *names += ',';
            *names += name;
        }
        values.push_back(v);
    }
};

void putblock(const sink &put, const units::satblock &b, const char *system,
              const std::array<const char *, 11> &fields) {
    const auto v = units::blockvalues(b);
    for (std::size_t i = 0; i < v.size(); ++i) put((std::string(system) + fields[i]).c_str(), v[i]);
}

std::string satlines(const steam::satstate &s) {
    const units::satresult r = units::resultsof(s);
    std::string lines;
    for (const auto &line : units::internationallines(r.international)) lines += line + "\n";
    lines += "\n";
    for (const auto &line : units::britishlines(r.british)) lines += line + "\n";
    return lines;
}

// The fields of the classic saturation state, as steamcalc's json has them.
void putsat(const sink &put, const steam::satstate &s) {
    const units::satresult r = units::resultsof(s);
    put("T_K", s.t);
    put("P_MPa", s.p);
    putblock(put, r.international, "international.", units::internationalfields);
    putblock(put, r.british, "british.", units::britishfields);
}

// IF97's saturation state: the classic fields, then each phase's transport
// properties and the surface tension in both systems.
void putif97sat(const sink &put, const steam::if97::saturation &s) {
    putsat(put, steam::if97::classic(s));
    for (const auto &[phase, st] : {std::pair{"liquid.", &s.liquid}, {"vapour.", &s.vapour}}) {
        const std::string p = phase;
        put((p + "mu_Pa_s").c_str(), st->mu);
        put((p + "nu_m2_s").c_str(), st->nu);
        put((p + "k_W_mK").c_str(), st->k);
        put((p + "Pr").c_str(), st->pr);
    }
    put("sigma_N_m", s.sigma);
    for (const auto &[phase, st] :
         {std::pair{"british.liquid.", &s.liquid}, {"british.vapour.", &s.vapour}}) {
        const std::string p = phase;
        const units::statebritish b = units::inbritish(*st);
        put((p + "mu_lb_ft_h").c_str(), b.mu);
        put((p + "nu_ft2_h").c_str(), b.nu);
        put((p + "k_BTU_h_ft_F").c_str(), b.k);
    }
    put("british.sigma_lbf_ft", s.sigma * units::tensionbritish);
}

// Every field of a state, library units, then British units.
void putstate(const sink &put, const steam::state &s) {
    put("P_MPa", s.p);
    put("T_K", s.t);
    put("region", s.region);
    put("x", s.x);
    put("branch", s.branch);
    put("branches", s.branches);
    put("v_m3_kg", s.v);
    put("rho_kg_m3", s.rho);
    put("u_kJ_kg", s.u);
    put("h_kJ_kg", s.h);
    put("s_kJ_kgK", s.s);
    put("cp_kJ_kgK", s.cp);
    put("cv_kJ_kgK", s.cv);
    put("w_m_s", s.w);
    put("g_kJ_kg", s.g);
    put("f_kJ_kg", s.f);
    put("Z", s.z);
    put("alphav_1_K", s.alphav);
    put("kappat_1_MPa", s.kappat);
    put("kappas", s.kappas);
    put("muJT_K_MPa", s.mujt);
    put("deltaT_kJ_kgMPa", s.deltat);
    put("dpdT_MPa_K", s.dpdt);
    put("epsilon", s.epsilon);
    put("mu_Pa_s", s.mu);
    put("nu_m2_s", s.nu);
    put("k_W_mK", s.k);
    put("alpha_m2_s", s.alpha);
    put("Pr", s.pr);
    const units::statebritish b = units::inbritish(s);
    put("british.P_psia", b.p);
    put("british.T_F", b.t);
    put("british.v_ft3_lb", b.v);
    put("british.rho_lb_ft3", b.rho);
    put("british.u_BTU_lb", b.u);
    put("british.h_BTU_lb", b.h);
    put("british.s_BTU_lbR", b.s);
    put("british.cp_BTU_lbR", b.cp);
    put("british.cv_BTU_lbR", b.cv);
    put("british.w_ft_s", b.w);
    put("british.g_BTU_lb", b.g);
    put("british.f_BTU_lb", b.f);
    put("british.alphav_1_R", b.alphav);
    put("british.kappat_1_psi", b.kappat);
    put("british.muJT_F_psi", b.mujt);
    put("british.deltaT_BTU_lbpsi", b.deltat);
    put("british.dpdT_psi_R", b.dpdt);
    put("british.mu_lb_ft_h", b.mu);
    put("british.nu_ft2_h", b.nu);
    put("british.k_BTU_h_ft_F", b.k);
    put("british.alpha_ft2_h", b.alpha);
}

// A state of the classic model, which gives only some of the fields: the
// rest NaN, region 0 (a model without regions).
steam::state classicstate(double p, double t, double v, double h, double s) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    steam::state st{};
    for (double *f : {&st.x,  &st.u,      &st.cp,     &st.cv,     &st.w,    &st.g,
                      &st.f,  &st.z,      &st.alphav, &st.kappat, &st.kappas, &st.mujt,
                      &st.deltat, &st.dpdt, &st.epsilon, &st.mu,  &st.nu,   &st.k,
                      &st.alpha, &st.pr})
        *f = none;
    st.p = p;
    st.t = t;
    st.v = v;
    st.rho = 1 / v;
    st.h = h;
    st.s = s;
    return st;
}

// The input pairs of states: the two kinds, and the routine of each model
// (nullptr where a model has none). Where the inputs belong to several
// states, branch picks one, counted from 1.
using solver = steam::result<steam::state> (*)(double, double, int branch);
struct pair {
    const char *name;
    kind first, second;
    solver classic, if97, iapws95;
};

template <steam::result<steam::state> (*f)(double, double)>
steam::result<steam::state> single(double a, double b, int) {
    return f(a, b);
}
template <steam::result<steam::state> (*f)(double, double, int)>
steam::result<steam::state> branched(double a, double b, int branch) {
    return f(a, b, branch);
}

// The classic model's states: superheated vapour by (p, T) and the state
// report's (p, h).
steam::result<steam::state> classicpt(double p, double t, int) {
    const auto v = steam::vapourstate(p, t);
    if (!v) return v.error();
    return classicstate(v->p, v->t, v->v, v->h, v->s);
}
steam::result<steam::state> classicph(double p, double h, int) {
    const auto r = steam::phsolve(p, h);
    if (!r) return r.error();
    return classicstate(r->p, r->t, r->v, r->h, r->s);
}

namespace f97 = steam::if97;
namespace f95 = steam::iapws95;
constexpr pair pairs[] = {
    {"pt", pressure, temperature, classicpt, single<f97::pt>, single<f95::pt>},
    {"ph", pressure, enthalpy, classicph, single<f97::ph>, single<f95::ph>},
    {"ps", pressure, entropy, nullptr, single<f97::ps>, single<f95::ps>},
    {"pu", pressure, energy, nullptr, single<f97::pu>, nullptr},
    {"pv", pressure, volume, nullptr, branched<f97::pv>, nullptr},
    {"prho", pressure, density, nullptr, nullptr, single<f95::prho>},
    {"px", pressure, quality, nullptr, single<f97::px>, single<f95::px>},
    {"th", temperature, enthalpy, nullptr, branched<f97::th>, nullptr},
    {"ts", temperature, entropy, nullptr, branched<f97::ts>, nullptr},
    {"tu", temperature, energy, nullptr, branched<f97::tu>, nullptr},
    {"tv", temperature, volume, nullptr, single<f97::tv>, nullptr},
    {"trho", temperature, density, nullptr, single<f97::trho>, single<f95::trho>},
    {"tx", temperature, quality, nullptr, single<f97::tx>, single<f95::tx>},
    {"hs", enthalpy, entropy, nullptr, single<f97::hs>, nullptr},
    {"hx", enthalpy, quality, nullptr, branched<f97::hx>, nullptr},
    {"sx", entropy, quality, nullptr, branched<f97::sx>, nullptr},
    {"uv", energy, volume, nullptr, single<f97::uv>, nullptr},
    {"rhou", density, energy, nullptr, single<f97::rhou>, single<f95::urho>},
};
constexpr const char *modelnames[] = {"classic model", "IF97 model", "IAPWS-95 model"};

// The limit of one table, rows.
constexpr double maxrows = 1e4;

// A model's saturation line at an accepted pressure (temperature 0) or
// temperature (1), library units.
template <class S>
steam::result<S> line(int temperature, double v, steam::result<S> (*byp)(double),
                      steam::result<S> (*byt)(double)) {
    return temperature ? byt(v) : byp(v);
}
steam::result<steam::saturation> physical(int m, int temperature, double v) {
    if (m == iapws95) return line(temperature, v, f95::satbypressure, f95::satbytemperature);
    return line(temperature, v, f97::satbypressure, f97::satbytemperature);
}
steam::result<steam::satstate> classicline(int temperature, double v) {
    return line(temperature, v, steam::satbypressure, steam::satbytemperature);
}

}  // namespace

extern "C" {

const double *web_values() { return values.data(); }
const char *web_text() { return text.c_str(); }

// The names of the numbers web_sat (what 0, classic; 1, IF97 and IAPWS-95)
// and web_state (what 2) leave, comma-separated, in their order.
const char *web_fields(int what) {
    static std::string names[3];
    std::string &n = names[what == 1 ? 1 : what == 2 ? 2 : 0];
    if (n.empty()) {
        const sink put{&n};
        if (what == 1) putif97sat(put, *f97::satbytemperature(373.15));
        else if (what == 2) putstate(put, *f97::pt(0.1, 373.15));
        else putsat(put, *steam::satbytemperature(373.15));
        values.clear();
    }
    return n.c_str();
}

// The input pairs of web_state, in its order, with the models that have
// each: "pt:pressure,temperature:0,1,2;...".
const char *web_pairs() {
    static std::string list;
    if (list.empty())
        for (const pair &p : pairs) {
            std::string ms;
            for (const auto &[m, f] : {std::pair{classic, p.classic}, {if97, p.if97}, {iapws95, p.iapws95}})
                if (f) {
                    if (!ms.empty()) ms += ',';
                    ms += std::to_string(m);
                }
            if (!list.empty()) list += ';';
            list.append(p.name).append(":").append(kindnames[p.first]).append(",");
            list.append(kindnames[p.second]).append(":").append(ms);
        }
    return list.c_str();
}

// The saturation state of model m at a typed pressure (temperature 0) or
// temperature (1) in unitsys. Returns how many numbers it left, or 0; the
// text is the results block as the console and steamcalc sat print it,
// International lines, an empty line, British lines.
int web_sat(int m, int temperature, int unitsys, double typed) {
    values.clear();
    const double v = entry(temperature ? kind::temperature : kind::pressure, unitsys, typed);
    if (m == if97 || m == iapws95) {
        const auto s = physical(m, temperature, v);
        if (!s) return refused(s.error().message);
        putif97sat({}, *s);
        text = satlines(f97::classic(*s));
    } else {
        const auto s = classicline(temperature, v);
        if (!s) return refused(s.error().message);
        putsat({}, *s);
        text = satlines(*s);
    }
    return static_cast<int>(values.size());
}

// The state of model m from pair pairindex of web_pairs, typed in unitsys;
// branch picks one of several states with those inputs (from 1).
int web_state(int m, int pairindex, int unitsys, double a, double b, int branch) {
    values.clear();
    if (pairindex < 0 || pairindex >= static_cast<int>(std::size(pairs)) || m < classic || m > iapws95)
        return refused("no such input pair or model");
    const pair &p = pairs[pairindex];
    const solver f = m == classic ? p.classic : m == if97 ? p.if97 : p.iapws95;
    if (!f)
        return refused(std::string("the ") + modelnames[m] + " has no states by " + kindnames[p.first] +
                       " and " + kindnames[p.second]);
    const auto s = f(entry(p.first, unitsys, a), entry(p.second, unitsys, b), branch);
    if (!s) return refused(s.error().message);
    putstate({}, *s);
    return static_cast<int>(values.size());
}

// A saturation table of model m by pressure (tabletype units::pressuretable)
// or temperature, rows from:to:step typed in unitsys: the text is the csv of
// steamcalc table --format csv, the numbers the rows' eleven columns in the
// same order. Returns the number of rows, or 0.
int web_table(int m, int tabletype, int unitsys, double from, double to, double step) {
    values.clear();
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step))
        return refused("FROM, TO and STEP must be numbers");
    if (step == 0) return refused("the STEP is zero");
    if ((to - from) * step < 0) return refused("the STEP leads away from TO");
    if (!((to - from) / step < maxrows))
        return refused("FROM:TO:STEP gives more than " + std::to_string(int(maxrows)) + " rows");
    const units::tablerows rows = units::rowsof(from, to, step);
    const bool bytemperature = tabletype != units::pressuretable;
    const bool international = unitsys == units::international;
    const auto order = units::columnorder(tabletype);
    const auto &fields = international ? units::internationalfields : units::britishfields;
    std::string csv;
    for (std::size_t c = 0; c < order.size(); ++c) (csv += c ? "," : "") += fields[order[c]];
    csv += '\n';
    std::vector<double> cells;
    for (std::size_t i = 0; i < rows.count; ++i) {
        const double typed = units::rowvalue(from, to, step, rows, i);
        const double v = entry(bytemperature ? kind::temperature : kind::pressure, unitsys, typed);
        steam::satstate s;
        const std::string row = "row " + std::to_string(i + 1) + ": ";
        if (m == if97 || m == iapws95) {
            const auto r = physical(m, bytemperature, v);
            if (!r) return refused(row + r.error().message);
            s = f97::classic(*r);
        } else {
            const auto r = classicline(bytemperature, v);
            if (!r) return refused(row + r.error().message);
            s = *r;
        }
        const units::satresult res = units::resultsof(s);
        const auto block = units::blockvalues(international ? res.international : res.british);
        for (std::size_t c = 0; c < order.size(); ++c) {
            cells.push_back(block[order[c]]);
            (csv += c ? "," : "") += steam::shortest(block[order[c]]);
        }
        csv += '\n';
    }
    values = std::move(cells);
    text = std::move(csv);
    return static_cast<int>(rows.count);
}

}  // extern "C"
