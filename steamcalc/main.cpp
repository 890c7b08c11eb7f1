// steamcalc: saturation states, saturation tables, superheated vapour and the
// wet-steam report of the steam property library, from the command line.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include <steam/steam.h>

#include <steam/iapws95.h>
#include <steam/if97.h>

#include "commands.h"
#include "quantity.h"
#include "run.h"
#include "typed.h"
#include "units.h"

namespace {

using namespace steamcalc;

// Help lines end before this column.
constexpr std::size_t helpcolumns = 80;

// text broken at blanks into lines of at most width characters (one longer
// word stays whole on a line of its own).
std::string wrapped(const std::string &text, std::size_t width) {
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

// CLI11's help with the descriptions wrapped to the help's width, and an
// option followed only by the name of its value.
class helpformat : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option *opt) const override {
        if (opt->get_type_size() == 0) return "";
        // Without the list of values that CLI11 adds after ":{".
        const std::string name = opt->get_type_name();
        return " " + name.substr(0, name.find(":{"));
    }
    std::string make_option_desc(const CLI::Option *opt) const override {
        return wrapped(opt->get_description(), helpcolumns - 1 - get_column_width());
    }
    std::string make_subcommand(const CLI::App *sub) const override {
        std::stringstream out;
        CLI::detail::format_help(
            out, sub->get_display_name(true),
            wrapped(sub->get_description(), helpcolumns - 1 - get_column_width()),
            get_column_width());
        return out.str();
    }
};

// The values of the options that take one of a list, each list written once.
const std::vector<std::string> formatnames = {"text", "csv", "json"};
const std::vector<std::string> unitsnames = {"international", "british"};
const std::vector<std::string> modelnames = {"classic", "if97", "iapws95"};

std::string joinedlist(const std::vector<std::string> &names) {
    std::string list;
    for (const std::string &n : names) list += (list.empty() ? "" : ", ") + n;
    return list;
}

// Options every command takes.
struct common {
    std::string format = "text";
    std::string units = "international";
};

void addcommon(CLI::App *cmd, common &c) {
    cmd->add_option("-f,--format", c.format, "Output: text, csv or json (default text)")
        ->check(CLI::IsMember(formatnames))
        ->type_name("FORMAT");
    cmd->add_option("-u,--units", c.units,
                    "System of bare numbers, and of a table's columns: international (kPa, C, "
                    "kJ/kg) or british (psi, F, BTU/lb); default international")
        ->check(CLI::IsMember(unitsnames))
        ->type_name("UNITS");
}

format formatof(const common &c) {
    if (c.format == "csv") return format::csv;
    if (c.format == "json") return format::json;
    return format::text;
}

// --model on the commands that take it; an empty name is the command's
// default.
void addmodel(CLI::App *cmd, std::string &name, const char *fallback) {
    cmd->add_option("--model", name,
                    std::string("Property model: classic (the steam table's correlations)") +
                        (fallback ? std::string(", if97 (IAPWS-IF97) or iapws95 (IAPWS-95); default ") + fallback
                                  : std::string(", the only one of the reports")))
        ->check(CLI::IsMember(modelnames))
        ->type_name("MODEL");
}

model modelof(const std::string &name, model fallback) {
    if (name.empty()) return fallback;
    return name == "if97" ? model::if97 : name == "iapws95" ? model::iapws95 : model::classic;
}

int unitsysof(const common &c) {
    return c.units == "british" ? units::british : units::international;
}

constexpr const char *mainfooter =
    "\n"
    "Examples:\n"
    "  steamcalc sat --pressure 100psi\n"
    "  steamcalc table --temperature 10:100:10 --format csv\n"
    "  steamcalc superheated --pressure 1MPa --enthalpy 3050\n"
    "  steamcalc state --pressure 1MPa --temperature 500K --format json\n"
    "Run 'steamcalc COMMAND --help' for the options of a command.\n";

// "from to to unit", the bounds as the library writes them.
std::string range(double from, double to, const char *unit) {
    return steam::shortest(from) + " to " + steam::shortest(to) + " " + unit;
}

const std::string satrange =
    range(steam::satpmin, steam::satpmax, "MPa") + ", " + range(steam::sattmin, steam::sattmax, "K");

// A paragraph of help, broken into lines that fit the help's width.
std::string prose(const std::string &text) { return wrapped(text, helpcolumns - 1) + "\n"; }

// The help's paragraph on values: every unit of the table by kind.
std::string valueshelp() {
    std::string text =
        "\nA value is a number with an optional unit, in one argument (blanks between\n"
        "number and unit are allowed if quoted). A bare number is read in the system of\n"
        "--units. Units, read whatever the case of their letters where that names one:\n";
    for (int k = 0; k < units::kinds; ++k) {
        const auto what = static_cast<units::kind>(k);
        // One line a kind, broken between units and continued four columns in.
        std::string line = "  " + std::string(units::kindname(what)) + ":";
        const auto names = units::spellings(what);
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string item(1, ' ');
            item.append(names[i]);
            if (i + 1 < names.size()) item += ',';
            if (units::displaywidth(line + item) >= helpcolumns) {
                text += line + "\n";
                line = "   ";
            }
            line += item;
        }
        text += line + "\n";
    }
    char atm[32];
    std::snprintf(atm, sizeof atm, "%g", units::atmosphere * units::kilo);
    return text +
           prose("psig, barg, kPag and MPag are gauge pressures, against the standard "
                 "atmosphere (" + std::string(atm) + " kPa); psia, bara, MPa(a) and the others "
                 "are absolute.") +
           "csv writes a header row of names with units, json named fields; numbers in csv\n"
           "and json have full double precision. Exit status: 0 done, 1 a value out of\n"
           "range, 2 a usage error; on an error nothing is written to standard output.\n";
}



// The transport fields that --model if97 adds, on sat and on state.
constexpr const char *transportfields = "mu_Pa_s, nu_m2_s, k_W_mK, Pr";
constexpr const char *transportbritish = "mu_lb_ft_h, nu_ft2_h, k_BTU_h_ft_F";

const std::string satfooter =
    "\n" +
    prose("The saturation state of one pressure or temperature, computed as the steam table "
          "console computes it, printed as the console's eight result lines (International "
          "and British). Accepted: " + satrange + ".") +
    prose("json: {T_K, P_MPa, international: {Tsat_C, Psat_kPa, rf_kg_m3, rfg_kg_m3, rg_kg_m3, "
          "hf_kJ_kg, hfg_kJ_kg, hg_kJ_kg, sf_kJ_kgK, sfg_kJ_kgK, sg_kJ_kgK}, british: {Tsat_F, "
          "Psat_psia, rf_lb_ft3, ..., sg_BTU_lbR}}; csv: the same fields in one row.") +
    prose("With --model if97: IF97's saturation state, accepted on its saturation line (" +
          units::if97satline() + "), with each phase's transport properties and the surface tension: "
          "json adds liquid: {" + transportfields + "}, vapour: {...}, sigma_N_m, and in "
          "british liquid: {" + transportbritish + "}, vapour: {...}, sigma_lbf_ft; csv names "
          "them liquid_mu_Pa_s and so on. A property outside its release's range, or infinite at "
          "the critical point (rfg, the conductivity), is null (an empty cell in csv, a dash in "
          "text), and a field note says why.") +
    prose("With --model iapws95: the same fields from IAPWS-95, on its saturation line (" +
          units::iapws95satline() + "), the transport properties in the releases' forms for general "
          "and scientific use (with their critical enhancements).") +
    "\nExamples:\n"
    "  steamcalc sat --pressure 100psi\n"
    "  steamcalc sat --model if97 --temperature 373.15K --format json\n"
    "  steamcalc sat --temperature 212F --format json\n"
    "  steamcalc sat --temperature 180 --units international\n";

const std::string tablefooter =
    "\n" +
    prose("One saturation state per row, FROM to TO inclusive in steps of STEP (row i is "
          "FROM + i*STEP; TO is the last row when it is reached to within rounding). The unit "
          "may be given on any of the three and applies to all. The columns are in the system "
          "of --units; json rows are objects as in 'sat --format json' (without the transport "
          "fields). Every row is checked before any is printed. With --model if97 the rows are "
          "IF97's saturation states, accepted as for 'sat --model if97', and with --model iapws95 "
          "IAPWS-95's.") +
    "\nExamples:\n"
    "  steamcalc table --pressure 100:1000:100kPa\n"
    "  steamcalc table --temperature 50:250:50F --units british --format csv\n"
    "  steamcalc table --model if97 --temperature 300:640:20K --format csv\n";

const std::string statefooter =
    "\n" +
    prose("The IF97 state of any two of pressure, temperature, enthalpy, entropy, internal energy "
          "(--energy), specific volume or density, and quality (-x, 0 to 1): -p with any other, -t "
          "with any but -p, --enthalpy with --entropy or -x, --entropy with -x, --energy with "
          "--volume or --density. Compressed liquid, vapour, the region near the critical point "
          "and high temperatures (regions 1, 2, 3 and 5), and wet steam (region 4, with its "
          "quality x). Accepted: " + range(steam::if97::tmin, steam::if97::t25, "K") + " at " +
          range(steam::if97::pmin, steam::if97::pmax, "MPa") + ", " +
          range(steam::if97::t25, steam::if97::tmax, "K") + " at " +
          range(steam::if97::pmin, steam::if97::pmax5, "MPa") + ".") +
    prose("Some pairs belong to more than one state (water below its density maximum, a "
          "compressed liquid with the enthalpy of a wet mixture at its temperature, the saturated "
          "vapour's enthalpy near its maximum): the output says 'branch 1 of 2', and --branch N "
          "gives the others, counted in order of pressure (of temperature with -p).") +
    prose("json: {P_MPa, T_K, region, x (null off the saturation line), v_m3_kg, rho_kg_m3, "
          "u_kJ_kg, h_kJ_kg, s_kJ_kgK, cp_kJ_kgK, cv_kJ_kgK, w_m_s, g_kJ_kg, f_kJ_kg, Z, "
          "alphav_1_K, kappat_1_MPa, kappas, muJT_K_MPa, deltaT_kJ_kgMPa, dpdT_MPa_K, epsilon, "
          "branch, branches, " + std::string(transportfields) + ", british: {P_psia, T_F, "
          "v_ft3_lb, rho_lb_ft3, u_BTU_lb, h_BTU_lb, s_BTU_lbR, cp_BTU_lbR, cv_BTU_lbR, w_ft_s, "
          "g_BTU_lb, f_BTU_lb, alphav_1_R, kappat_1_psi, muJT_F_psi, deltaT_BTU_lbpsi, "
          "dpdT_psi_R, " + transportbritish + "}}; csv: the same fields in one row. A field the "
          "state does not have (the derivatives at constant pressure or temperature of wet "
          "steam, cp, cv and w at the critical point, transport properties outside the releases' "
          "ranges) is null (an empty cell in csv, a dash in text), and a field note says why.") +
    prose("With --model iapws95: the IAPWS-95 state, the fluid from the melting and sublimation "
          "curves (a state in ice is refused naming its curve) to " +
          range(steam::iapws95::tmin, steam::iapws95::tmax, "K") + " at up to " +
          steam::shortest(steam::iapws95::pmax) + " MPa (above " + steam::shortest(steam::iapws95::tvalid) +
          " K extrapolated), from -p with -t, --enthalpy, --entropy, --volume, --density or -x, -t with --volume, --density or -x, and --energy with --volume or --density; region is 0 for a single-phase state and 4 on or inside the dome.") +
    prose("With --model classic: superheated vapour from -p with -t or --enthalpy only, as the "
          "command superheated gives it.") +
    "\nExamples:\n"
    "  steamcalc state --pressure 1MPa --temperature 500K --format json\n"
    "  steamcalc state --pressure 10MPa --enthalpy 2000kJ/kg\n"
    "  steamcalc state --temperature 300C --quality 0.5\n"
    "  steamcalc state --enthalpy 3000 --entropy 7 --format csv\n"
    "  steamcalc state --density 50 --energy 2700\n";

const std::string superheatedfooter =
    "\n" +
    prose("With --temperature: specific volume, enthalpy and entropy of superheated vapour, in "
          "library units and British units; the pressure from " +
          range(steam::calctsatmin, steam::calctsatmax, "MPa") +
          ", the temperature from saturation to " + steam::shortest(steam::vapourtmax) + " K.") +
    prose("json: {P_MPa, T_K, v_m3_kg, h_kJ_kg, s_kJ_kgK, british: {P_psia, T_F, v_ft3_lb, "
          "h_BTU_lb, s_BTU_lbR}}.") +
    prose("With --enthalpy: the state report (temperature, pressure, density, enthalpy, entropy "
          "and the density derivatives, British units). The pressure must lie one psi inside " +
          range(steam::calctsatmin, steam::calctsatmax, "MPa") +
          " (the pressure derivative steps one psi either side), the enthalpy strictly between "
          "the vapour enthalpies at the saturation temperature and at three times it.") +
    prose("json: {P_MPa, h_kJ_kg, T_K, T_F, P_psia, r_lb_ft3, h_BTU_lb, s_BTU_lbR, "
          "drdh_lb_ft3_per_BTU_lb, drdp_lb_ft3_per_psi}.") +
    "\nExamples:\n"
    "  steamcalc superheated --pressure 1MPa --temperature 300C\n"
    "  steamcalc superheated --pressure 1MPa --enthalpy 3050kJ/kg\n";

const std::string wetfooter =
    "\n" +
    prose("The wet-steam report at a saturation temperature (" +
          range(steam::sattmin, steam::sattmax, "K") +
          ") and an enthalpy from hf to hg there: saturation values and, one step below and "
          "above the enthalpy, quality, volume and density, and the difference of the two "
          "densities. The enthalpy is passed to the report in BTU/lb.") +
    prose("json: {ts_K, h_BTU_lb, hf_BTU_lb, hfg_BTU_lb, vf_ft3_lb, vfg_ft3_lb, h1_BTU_lb, x1, "
          "v1_ft3_lb, r1_lb_ft3, h2_BTU_lb, x2, v2_ft3_lb, r2_lb_ft3, dr_lb_ft3}.") +
    "\nExamples:\n"
    "  steamcalc wet --temperature 400K --enthalpy 800BTU/lb\n"
    "  steamcalc wet --temperature 180C --enthalpy 2000kJ/kg --format json\n";

// The option of cmd that name ("--pressure", "-p") names, or nullptr.
const CLI::Option *optionnamed(const CLI::App *cmd, const std::string &name) {
    for (const CLI::Option *o : cmd->get_options())
        if (o->check_name(name)) return o;
    return nullptr;
}

// An option's long name, "--pressure".
std::string longname(const CLI::Option *o) {
    return o->get_lnames().empty() ? "-" + o->get_snames().front() : "--" + o->get_lnames().front();
}

// What follows an option in its help line: "P", "FROM:TO:STEP", "FORMAT".
std::string valuename(const CLI::Option *o) {
    const std::string name = o->get_type_name();
    return name.substr(0, name.find(":{"));
}

// The values an option accepts from a list, or nullptr for any.
const std::vector<std::string> *choicesof(const std::string &option) {
    if (option == "--format") return &formatnames;
    if (option == "--units") return &unitsnames;
    if (option == "--model") return &modelnames;
    return nullptr;
}

// The options of cmd as a message lists them.
std::string optionlist(const CLI::App *cmd) {
    std::string list;
    for (const CLI::Option *o : cmd->get_options())
        if (o->get_expected_max() != 0) (list += list.empty() ? "" : ", ") += longname(o);
    return list;
}

// Whether an argument is a number (a negative one is a value, not an option).
bool numeric(const std::string &arg) {
    return arg.size() > 1 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

const std::function<bool(const CLI::App *)> allcommands;

// Reads the command line as CLI11 will, and ends with a usage error in the
// program's own words on anything CLI11 would refuse: an unknown command or
// option, an option without its value, a value not in its list, an option
// given twice (--model before and after the command counts twice), an
// argument that belongs to no option, and -h with a value after it (-h is
// help, the enthalpy --enthalpy). Help and the version are left to CLI11:
// the line ends there, and what follows them is not read but for the name
// of a command (`-h state` is the help of state). Returns the arguments for
// CLI11 to parse; the command, once named, is left in named.
std::vector<char *> checkline(const CLI::App &app, int argc, char **argv, std::string &named) {
    const CLI::App *cmd = nullptr;
    std::map<std::string, int> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const CLI::App *in = cmd ? cmd : &app;
        if (arg.size() < 2 || arg[0] != '-' || numeric(arg)) {
            if (cmd)
                usage("unexpected argument " + units::quoted(arg) +
                      ": each value follows its option, as --pressure 100kPa");
            for (const CLI::App *sub : app.get_subcommands(allcommands))
                if (sub->get_name() == arg) cmd = sub;
            if (cmd) named = arg;
            if (!cmd) {
                std::string names;
                for (const CLI::App *sub : app.get_subcommands(allcommands))
                    names += (names.empty() ? "" : ", ") + sub->get_name();
                usage("unknown command " + units::quoted(arg) + " (commands: " + names + ")");
            }
            continue;
        }
        // "--name=value", "-pVALUE", or the option alone.
        std::string name = arg;
        std::optional<std::string> value;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
        } else if (arg.size() > 2) {
            name = arg.substr(0, 2);
            value = arg.substr(2);
        }
        const CLI::Option *o = optionnamed(in, name);
        if (!o)
            usage("unknown option " + units::quoted(name) + " (" +
                  (cmd ? cmd->get_name() + " takes " : std::string("before the command: ")) +
                  (cmd ? optionlist(cmd) : std::string("--model, --help, --version")) + ")");
        const std::string option = longname(o);
        if (o->get_expected_max() == 0) {
            // -h followed by a value: a typed enthalpy, not a call for help.
            const bool valueafter = i + 1 < argc && (argv[i + 1][0] != '-' || numeric(argv[i + 1]));
            if (cmd && name == "-h" && (value || valueafter))
                usage("-h is help and takes no value" +
                      std::string(optionnamed(cmd, "--enthalpy") ? "; enthalpy is --enthalpy" : ""));
            if (value) usage(option + " takes no value");
            // Help or the version, which CLI11 gives.
            std::vector<char *> kept(argv, argv + i + 1);
            for (int j = i + 1; j < argc && !cmd; ++j)
                for (const CLI::App *sub : app.get_subcommands(allcommands))
                    if (sub->get_name() == argv[j]) {
                        cmd = sub;
                        named = argv[j];
                        kept.push_back(argv[j]);
                    }
            return kept;
        }
        if (!value) {
            const bool next = i + 1 < argc &&
                              !(std::string_view(argv[i + 1]).starts_with("--") ||
                                (argv[i + 1][0] == '-' && optionnamed(in, argv[i + 1])));
            if (!next) usage(option + " needs a value " + valuename(o));
            value = argv[++i];
        }
        if (++given[option] > 1)
            usage(option + " is given twice" +
                  (option == "--model" ? " (it may come before or after the command, once)"
                                       : "; give it once"));
        if (const auto *choices = choicesof(option);
            choices && std::find(choices->begin(), choices->end(), *value) == choices->end())
            usage(option + ": " + units::quoted(*value) + " is not one of " +
                  joinedlist(*choices));
    }
    if (!cmd) usage("no command given");
    return {argv, argv + argc};
}

// The pointer to the help of the command named on the command line.
std::string helpcommand(const std::string &named) {
    return "steamcalc " + (named.empty() ? "" : named + " ") + "--help";
}

void put(std::FILE *to, const std::string &text) { std::fwrite(text.data(), 1, text.size(), to); }

// Whether everything written to out has reached it; if not, says so on err.
bool written(std::FILE *out, std::FILE *err) {
    if (std::fflush(out) == 0 && !std::ferror(out)) return true;
    try {
        writefailed();
    } catch (const failure &e) {
        std::fprintf(err, "steamcalc: %s\n", e.what());
    }
    return false;
}

}  // namespace

int steamcalc::run(int argc, char **argv, std::FILE *out, std::FILE *err) {
    CLI::App app("Saturated and superheated water and steam properties from the command line.",
                 "steamcalc");
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.set_version_flag("-V,--version", "steamcalc " STEAM_VERSION, "Show the version and exit");
    app.require_subcommand(1);
    app.footer(std::string(mainfooter) + valueshelp());
    app.formatter(std::make_shared<helpformat>());

    common c;
    std::string pressure, temperature, enthalpy, entropy, energy, volume, density, quality, branchtext,
        modelname;
    // --model may come before the command as well as after it.
    addmodel(&app, modelname, "classic for sat and table, if97 for state");

    CLI::App *sat =
        app.add_subcommand("sat", "One saturation state from a pressure or a temperature");
    sat->add_option("-p,--pressure", pressure, "Saturation pressure")->type_name("P");
    sat->add_option("-t,--temperature", temperature, "Saturation temperature")->type_name("T");
    addmodel(sat, modelname, "classic");
    addcommon(sat, c);
    sat->footer(satfooter + valueshelp());

    CLI::App *table =
        app.add_subcommand("table", "A saturation table over a range of pressures or temperatures");
    table->add_option("-p,--pressure", pressure, "Pressures FROM:TO:STEP")
        ->type_name("FROM:TO:STEP");
    table->add_option("-t,--temperature", temperature, "Temperatures FROM:TO:STEP")
        ->type_name("FROM:TO:STEP");
    addmodel(table, modelname, "classic");
    addcommon(table, c);
    table->footer(tablefooter + valueshelp());

    CLI::App *superheated = app.add_subcommand(
        "superheated", "Superheated vapour at a pressure and a temperature or enthalpy");
    superheated->add_option("-p,--pressure", pressure, "Pressure")->type_name("P");
    superheated->add_option("-t,--temperature", temperature, "Temperature")->type_name("T");
    superheated->add_option("--enthalpy", enthalpy, "Enthalpy")->type_name("H");
    addmodel(superheated, modelname, nullptr);
    addcommon(superheated, c);
    superheated->footer(superheatedfooter + valueshelp());

    CLI::App *wet = app.add_subcommand(
        "wet", "The wet-steam report at a saturation temperature and an enthalpy");
    wet->add_option("-t,--temperature", temperature, "Saturation temperature")->type_name("T");
    wet->add_option("--enthalpy", enthalpy, "Enthalpy")->type_name("H");
    addmodel(wet, modelname, nullptr);
    addcommon(wet, c);
    wet->footer(wetfooter + valueshelp());

    CLI::App *state = app.add_subcommand("state", "The IF97 state of any two of its properties");
    state->add_option("-p,--pressure", pressure, "Pressure")->type_name("P");
    state->add_option("-t,--temperature", temperature, "Temperature")->type_name("T");
    state->add_option("--enthalpy", enthalpy, "Enthalpy")->type_name("H");
    state->add_option("--entropy", entropy, "Entropy")->type_name("S");
    state->add_option("--energy", energy, "Specific internal energy")->type_name("U");
    state->add_option("--volume", volume, "Specific volume")->type_name("V");
    state->add_option("--density", density, "Density")->type_name("RHO");
    state->add_option("-x,--quality", quality, "Quality, 0 to 1")->type_name("X");
    state->add_option("--branch", branchtext, "Which of several states of the inputs, from 1")
        ->type_name("N");
    addmodel(state, modelname, "if97");
    addcommon(state, c);
    state->footer(statefooter + valueshelp());

    std::string named;
    try {
        std::vector<char *> line = checkline(app, argc, argv, named);
        app.parse(static_cast<int>(line.size()), line.data());
        const format f = formatof(c);
        const int unitsys = unitsysof(c);
        auto given = [](CLI::App *cmd, const char *option) { return cmd->count(option) > 0; };
        // The options a command cannot go without.
        auto needs = [&](CLI::App *cmd, const char *option, const char *value) {
            if (cmd->parsed() && !given(cmd, option))
                usage(cmd->get_name() + " needs " + option + " " + value);
        };
        for (CLI::App *cmd : {sat, table})
            if (cmd->parsed() && given(cmd, "--pressure") == given(cmd, "--temperature"))
                usage(std::string("give --pressure or --temperature") +
                      (given(cmd, "--pressure") ? ", not both" : ""));
        needs(superheated, "--pressure", "P");
        needs(wet, "--temperature", "T");
        needs(wet, "--enthalpy", "H");
        if (superheated->parsed() &&
            given(superheated, "--temperature") == given(superheated, "--enthalpy"))
            usage(std::string("give --temperature or --enthalpy with --pressure") +
                  (given(superheated, "--enthalpy") ? ", not both" : ""));
        if ((superheated->parsed() || wet->parsed()) && (modelname == "if97" || modelname == "iapws95"))
            usage("superheated and wet are reports of the classic model; IF97 and IAPWS-95 states are "
                  "'steamcalc state'");
        // The state's inputs, as typed: two of them.
        const struct {
            const char *option;
            const std::string *typed;
            property what;
            kind read;
        } stateinputs[] = {{"--pressure", &pressure, property::pressure, kind::pressure},
                           {"--temperature", &temperature, property::temperature, kind::temperature},
                           {"--enthalpy", &enthalpy, property::enthalpy, kind::enthalpy},
                           {"--entropy", &entropy, property::entropy, kind::entropy},
                           {"--energy", &energy, property::energy, kind::enthalpy},
                           {"--volume", &volume, property::volume, kind::volume},
                           {"--density", &density, property::density, kind::density},
                           {"--quality", &quality, property::quality, kind::volume}};
        std::vector<input> inputs;
        if (state->parsed()) {
            std::string names;
            for (const auto &i : stateinputs)
                if (given(state, i.option)) {
                    names += (names.empty() ? "" : ", ") + std::string(i.option);
                    inputs.push_back({i.what, 0, i.option, ""});
                }
            if (inputs.size() != 2)
                usage("give two of --pressure, --temperature, --enthalpy, --entropy, --energy, "
                      "--volume, --density, --quality" +
                      (inputs.empty() ? std::string() : " (given: " + names + ")"));
        }
        const bool bypressure = sat->count("--pressure") + table->count("--pressure") > 0;
        const kind what = bypressure ? kind::pressure : kind::temperature;
        const std::string &typed = bypressure ? pressure : temperature;
        const char *option = bypressure ? "--pressure" : "--temperature";
        if (sat->parsed()) {
            steamcalc::sat(readvalue(typed, what, unitsys, option),
                           modelof(modelname, model::classic), f, out);
        } else if (table->parsed()) {
            steamcalc::table(readsteps(typed, what, unitsys, option), unitsys,
                             modelof(modelname, model::classic), f, out);
        } else if (state->parsed()) {
            const model m = modelof(modelname, model::if97);
            const bool classic = m == model::classic;
            if (classic) {
                // The classic model's superheated vapour: a pressure with a
                // temperature or an enthalpy.
                if (!given(state, "--pressure") || !(given(state, "--temperature") || given(state, "--enthalpy")))
                    usage("the classic model has states from --pressure with --temperature or "
                          "--enthalpy only; use --model if97");
                const quantity p = readvalue(pressure, kind::pressure, unitsys, "--pressure");
                if (given(state, "--temperature"))
                    superheatedtemperature(p, readvalue(temperature, kind::temperature, unitsys, "--temperature"),
                                           f, out);
                else
                    superheatedenthalpy(p, readvalue(enthalpy, kind::enthalpy, unitsys, "--enthalpy"), f, out);
            } else {
                for (input &i : inputs) {
                    for (const auto &s : stateinputs) {
                        if (s.what != i.what) continue;
                        if (i.what == property::quality) {
                            i.value = readnumber(*s.typed, "--quality");
                            i.shown = *s.typed;
                        } else {
                            const quantity q = readvalue(*s.typed, s.read, unitsys, s.option);
                            i.value = q.library();
                            i.shown = shown(q);
                        }
                    }
                }
                int branch = 1;
                if (given(state, "--branch")) {
                    const double b = readnumber(branchtext, "--branch");
                    if (!(b >= 1 && b <= 100 && b == std::floor(b)))
                        usage("--branch: " + units::quoted(branchtext) + " is not a whole number from 1");
                    branch = int(b);
                }
                steamcalc::state(inputs[0], inputs[1], branch, m, f, out);
            }
        } else if (superheated->parsed()) {
            const quantity p = readvalue(pressure, kind::pressure, unitsys, "--pressure");
            if (given(superheated, "--temperature"))
                superheatedtemperature(
                    p, readvalue(temperature, kind::temperature, unitsys, "--temperature"), f,
                    out);
            else
                superheatedenthalpy(p, readvalue(enthalpy, kind::enthalpy, unitsys, "--enthalpy"),
                                    f, out);
        } else {
            steamcalc::wet(readvalue(temperature, kind::temperature, unitsys, "--temperature"),
                           readvalue(enthalpy, kind::enthalpy, unitsys, "--enthalpy"), f, out);
        }
    } catch (const CLI::Success &e) {
        // Help or the version.
        std::ostringstream text;
        app.exit(e, text, text);
        put(out, text.str());
    } catch (const CLI::ParseError &) {
        // checkline has refused whatever CLI11 refuses; this is a safeguard.
        std::fprintf(err, "steamcalc: the command line cannot be read (see '%s')\n",
                     helpcommand(named).c_str());
        return usagestatus;
    } catch (const failure &e) {
        if (e.status == usagestatus)
            std::fprintf(err, "steamcalc: %s (see '%s')\n", e.what(), helpcommand(named).c_str());
        else
            std::fprintf(err, "steamcalc: %s\n", e.what());
        return e.status;
    }
    return written(out, err) ? 0 : 1;
}

// A fuzzing build calls run from its fuzz target instead.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
int main(int argc, char **argv) { return steamcalc::run(argc, argv, stdout, stderr); }
#endif
