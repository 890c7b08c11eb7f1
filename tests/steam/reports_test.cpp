// The two reports: their exact lines, the numbers of known cases,
// and phstate's effects on the shared variables.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "libtest.h"

namespace {

using libtest::about;
using libtest::captured;
using libtest::scan;
using Reports = libtest::Library;

constexpr const char *phlines =
    "\nFor T = %lf °F and  P = %lf psia:"
    "\n     Density          r = %lf  lb/ft3  "
    "\n     Enthalpy         h = %lf  BTU/lb  "
    "\n     Entropy          s = %lf  BTU/lb°R"
    "\n     dr/dh            αh = %lf"
    "\n     dr/dp            αp =  %lf";
enum { TF, PSIA, RHO, H, S, DRDH, DRDP };

// Runs phstate at p with hkjkg = h, as a caller must: pmpa = p first.
std::vector<double> report(double p, double h) {
    captured.clear();
    steam::pmpa = p;
    steam::hkjkg = h;
    steam::phstate(p);
    auto numbers = scan(phlines, captured);
    EXPECT_TRUE(numbers) << captured;
    return numbers.value_or(std::vector<double>(7));
}

TEST_F(Reports, StateAtOneMegapascal) {
    steam::pmpa = 1.0;
    steam::hkjkg = 3.05e3;
    const double tf = steam::phstate(1.0);
    const auto numbers = scan(phlines, captured);
    ASSERT_TRUE(numbers) << captured;
    const auto &n = *numbers;
    const struct {
        int index;
        about value;
    } expected[] = {
        {TF, {566, 0.5}},         {PSIA, {145, 0.5}}, {RHO, {0.243, 0.0005}},
        {H, {1.31e3, 5}},         {S, {1.70, 0.005}}, {DRDH, {-5.16e-4, 0.005e-4}},
        {DRDP, {1.69e-3, 0.005e-3}},
    };
    for (const auto &e : expected) EXPECT_NEAR(n[e.index], e.value.value, e.value.tolerance) << e.index;
    // the value returned is the one printed
    EXPECT_THAT(captured, testing::StartsWith("\nFor T = " + steam::format("%lf", {tf}) + " °F"));
    // the solved temperature lies at most 1e-6 K below the root: the printed
    // enthalpy is hkjkg within that and the printing's rounding
    EXPECT_NEAR(n[H], 3.05e3 * steam::kj2btu, 1.5e-6);
    // pmpa is left one psi up; tkelvin holds a temperature near the state's
    EXPECT_EQ(steam::pmpa, 1.0 + steam::psi2mpa);
    EXPECT_NEAR(steam::tkelvin, (tf - 32.0) * 5.0 / 9.0 + 273.15, 0.5);
    EXPECT_EQ(steam::hkjkg, 3.05e3);
}

// phstate stores the two factors itself before it uses them.
TEST_F(Reports, StateSetsItsFactors) {
    report(1.0, 3.05e3);
    const std::string withfactors = captured;
    steam::kj2btu = 0;
    steam::m3kg2ft3lb = 0;
    report(1.0, 3.05e3);
    EXPECT_EQ(captured, withfactors);
    EXPECT_EQ(steam::kj2btu, 0.429922613929);
    EXPECT_EQ(steam::m3kg2ft3lb, 16.018463374);
}

TEST_F(Reports, DerivativeSignsFromLowToHighPressure) {
    for (double p : {0.01, 0.1, 1.0, 5.0, 12.0, 20.0, 22.0}) {
        const auto n = report(p, steam::calch(p, steam::calctsat(p) + 50.0));
        EXPECT_LT(n[DRDH], 0.0) << p;
        EXPECT_GT(n[DRDP], 0.0) << p;
    }
}

// Within one psi of 12.33 MPa the two pressures of drdp fall into different
// ranges of calctsat: at 20 K of superheat dr/dp comes out about 1.8 times
// what it is 10 psi either side.
TEST_F(Reports, PressureDerivativeAcrossTheRangeBound) {
    const auto drdp = [](double p) { return report(p, steam::calch(p, steam::calctsat(p) + 20.0))[DRDP]; };
    const double inside = drdp(12.33);
    for (double p : {12.33 - 10 * steam::psi2mpa, 12.33 + 10 * steam::psi2mpa})
        EXPECT_NEAR(inside / drdp(p), 1.8, 0.05) << p;
}

TEST(ReportsDeathTest, NoRootEndsBeforeAnyLine) {
    const std::string bracket =
        "\n\n Root must be bracketed for bisection in rtbis\n...exiting to system...\n";
    const double ts = steam::calctsat(1.0);
    for (double h : {0.0, 2.7e3, steam::calch(1.0, ts), 5e3, steam::calch(1.0, 3.0 * ts)}) {
        EXPECT_EXIT(
            {
                steam::setwriter(libtest::tostderr);
                steam::pmpa = 1.0;
                steam::hkjkg = h;
                steam::phstate(1.0);
            },
            testing::ExitedWithCode(1), testing::Eq(bracket))
            << h;
    }
}

// A derivative whose bisection finds no root ends the program after the lines
// already written. The writer spoils the derivative's input as the line
// before it goes out: hkjkg for drdh, pmpa (moved far above the state's
// pressure) for drdp.
TEST(ReportsDeathTest, NoRootInADerivativeEndsAfterTheLinesWritten) {
    const std::string bracket =
        "\n\n Root must be bracketed for bisection in rtbis\n...exiting to system...\n";
    const struct {
        steam::writer w;
        const char *last;  // end of the last line written
    } cases[] = {
        {[](std::string_view text) {
             libtest::tostderr(text);
             if (text.starts_with("\n     Entropy")) steam::hkjkg = 0;
         },
         "  BTU/lb°R"},
        {[](std::string_view text) {
             libtest::tostderr(text);
             if (text.starts_with("\n     dr/dh")) steam::pmpa = 20.0;
         },
         "αh = -0.000516"},
    };
    for (const auto &c : cases) {
        EXPECT_EXIT(
            {
                steam::setwriter(c.w);
                steam::pmpa = 1.0;
                steam::hkjkg = 3.05e3;
                steam::phstate(1.0);
            },
            testing::ExitedWithCode(1),
            testing::AllOf(testing::StartsWith("\nFor T = 566.181748 °F"),
                           testing::EndsWith(std::string(c.last) + bracket)))
            << c.last;
    }
}

// ---------------------------------------------------------------------------
// Wet steam

constexpr const char *wetlines =
    "\nts=%lf h=%lf"
    "\nhf=%lf hfg=%lf"
    "\nvf=%lf vfg=%lf"
    "\nx=%lf v=%lf r1=%lf"
    "\nx=%lf v=%lf r2=%lf"
    "\n     dr/dh            αh = %lf";
enum { TS, HW, HF, HFG, VF, VFG, X1, V1, R1, X2, V2, R2, DRDHW };

TEST_F(Reports, WetSteam) {
    const struct {
        double ts, h;
        std::vector<std::pair<int, about>> expected;
    } cases[] = {
        {400.0,
         800.0,
         {{HF, {229, 0.5}},
          {HFG, {938, 0.5}},
          {VF, {0.0171, 0.00005}},
          {VFG, {11.7, 0.05}},
          {X1, {0.606, 0.0005}},
          {X2, {0.611, 0.0005}},
          {V1, {7.09, 0.005}},
          {V2, {7.15, 0.005}},
          {R1, {0.141, 0.0005}},
          {R2, {0.140, 0.0005}},
          {DRDHW, {-1.14e-3, 0.005e-3}}}},
        {453.0,
         800.0,
         {{X1, {0.542, 0.0005}},
          {X2, {0.548, 0.0005}},
          {R1, {0.589, 0.0005}},
          {R2, {0.583, 0.0005}},
          {DRDHW, {-5.71e-3, 0.005e-3}}}},
    };
    for (const auto &c : cases) {
        captured.clear();
        steam::wetstate(c.ts, c.h);
        const auto n = scan(wetlines, captured);
        ASSERT_TRUE(n) << captured;
        EXPECT_EQ((*n)[TS], c.ts);
        EXPECT_EQ((*n)[HW], c.h);
        for (const auto &[index, value] : c.expected)
            EXPECT_NEAR((*n)[index], value.value, value.tolerance) << c.ts << " " << index;
    }
}

TEST_F(Reports, WetSteamBelowTheLiquidRange) {
    steam::wetstate(273.0, 800.0);
    const auto n = scan(
        "\nts=%lf h=%lf"
        "\n\nFuera de rango en calchf"
        "\nhf=0.000000 hfg=%lf"
        "\nvf=%lf vfg=%lf"
        "\nx=%lf v=%lf r1=%lf"
        "\nx=%lf v=%lf r2=%lf"
        "\n     dr/dh            αh = %lf",
        captured);
    EXPECT_TRUE(n) << captured;
}

// One BTU/lb below hf + 1 / kj2btu the quality is 0 and the volume vf.
TEST_F(Reports, WetSteamAtTheLiquidLine) {
    const double hf = steam::calchf(400.0) * steam::kj2btu;
    steam::wetstate(400.0, hf + 1.0 / steam::kj2btu);
    const auto n = scan(wetlines, captured);
    ASSERT_TRUE(n) << captured;
    EXPECT_NEAR((*n)[X1], 0.0, 1e-6);
    EXPECT_NEAR((*n)[V1], (*n)[VF], 1e-6);
}

}  // namespace
