// Output seam, number formatting, start values and the fatal end.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "libtest.h"

namespace {

using libtest::captured;
using Output = libtest::Library;
using testing::Eq;
using testing::ExitedWithCode;

// The shared variables as a program finds them before anything has run.
TEST(StartValues, FactorsAreUsableAtOnce) {
    EXPECT_EQ(steam::psi2mpa, 0.00689475729317);
    EXPECT_EQ(steam::kj2btu, 0.429922613929);
    EXPECT_EQ(steam::m3kg2ft3lb, 16.018463374);
    EXPECT_EQ(steam::pmpa, 0.0);
    EXPECT_EQ(steam::tkelvin, 0.0);
    EXPECT_EQ(steam::hkjkg, 0.0);
}

// Runs f with standard output sent to a temporary file; returns what it wrote.
template <class F>
std::string stdoutof(F f) {
    std::fflush(stdout);
    std::FILE *file = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(file), STDOUT_FILENO);
    f();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST_F(Output, WriterReceivesTextAndNullRestoresStdout) {
    steam::calctsat(0.0006);
    EXPECT_EQ(captured, "Presión fuera de rango");
    steam::setwriter(nullptr);
    EXPECT_EQ(stdoutof([] { steam::calchf(700.0); }), "\n\nFuera de rango en calchf");
    EXPECT_EQ(captured, "Presión fuera de rango");
}

// "%lf" as the C library prints it in the "C" locale: fixed point, six
// decimals, rounded from the exact binary value (ties to even).
TEST(Format, AsPrintfInTheCLocale) {
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {1.5, "1.500000"},
        {-2.25, "-2.250000"},
        {-1e-7, "-0.000000"},
        {0.0078125, "0.007812"},  // exactly halfway
        {0.0234375, "0.023438"},  // exactly halfway
        {123456789.123456789, "123456789.123457"},
        {1e22, "10000000000000000000000.000000"},
        {-DBL_MAX, nullptr},
        {DBL_MIN, "0.000000"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto &c : cases) {
        char printed[400];
        std::snprintf(printed, sizeof printed, "%lf", c.value);
        const std::string text = steam::format("%lf", {c.value});
        EXPECT_EQ(text, printed) << c.value;
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(Format, PlaceholdersInTurn) {
    EXPECT_EQ(steam::format("\nx=%lf v=%lf r1=%lf", {0.5, -7.25, 1e3}),
              "\nx=0.500000 v=-7.250000 r1=1000.000000");
    EXPECT_EQ(steam::format("a %lf b %lf", {1.0}), "a 1.000000 b %lf");
    EXPECT_EQ(steam::format("no number °", {2.0}), "no number °");
}

TEST(Format, DecimalPointWhateverTheLocale) {
    const char *comma = nullptr;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed or built";
    char printed[32];
    std::snprintf(printed, sizeof printed, "%lf", 1.5);
    const std::string text = steam::format("%lf", {1.5});
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(printed, "1,500000") << comma;
    EXPECT_EQ(text, "1.500000") << comma;
}

// ---------------------------------------------------------------------------
// fatal

TEST(FatalDeathTest, DefaultWritesToStdoutAndExitsWithOne) {
    // standard output goes to standard error, where the check reads
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            steam::fatal("Pressure out of range:  0.089 <= P <= 3200 psi");
        },
        ExitedWithCode(1),
        Eq("\n\n Pressure out of range:  0.089 <= P <= 3200 psi\n...exiting to system...\n"));
}

TEST(FatalDeathTest, DefaultWritesThroughTheWriter) {
    EXPECT_EXIT(
        {
            steam::setwriter(libtest::tostderr);
            steam::fatal("Temperature out of range: 273.16 < T < 647.29 °K");
        },
        ExitedWithCode(1),
        Eq("\n\n Temperature out of range: 273.16 < T < 647.29 °K\n...exiting to system...\n"));
}

[[noreturn]] void exitthree(const char *message) {
    std::fprintf(stderr, "handler: %s", message);
    std::exit(3);
}
void returns(const char *message) { std::fprintf(stderr, "returned: %s", message); }

TEST(FatalDeathTest, ProgramsHandlerRunsInstead) {
    EXPECT_EXIT(
        {
            steam::setfatal(exitthree);
            steam::rtbis([](double x, double) { return x; }, 0.0, 1.0, 2.0, 1e-6);
        },
        ExitedWithCode(3), Eq("handler: Root must be bracketed for bisection in rtbis"));
    // a handler that returns still ends the program, with status 1
    EXPECT_EXIT(
        {
            steam::setfatal(returns);
            steam::fatal("Too many bisections in rtbis");
        },
        ExitedWithCode(1), Eq("returned: Too many bisections in rtbis"));
}

}  // namespace
