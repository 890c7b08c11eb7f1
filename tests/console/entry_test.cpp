// The entry line on scripted keys, and the reading of its text as a number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console.h"
#include "fake_terminal.h"
#include "terminal.h"

using namespace console;

namespace {

struct entry {
    double value;
    int unitsys, tabletype;
};

// Runs readentry from the given settings on the scripted keys; every key must
// be used.
entry run(int unitsys, int tabletype) {
    entry e{-999, unitsys, tabletype};
    readentry(e.unitsys, e.tabletype, e.value);
    EXPECT_EQ(fake::keysleft(), 0u);
    return e;
}

class Entry : public ::testing::Test {
protected:
    void SetUp() override { fake::reset(); }
};

}  // namespace

TEST_F(Entry, BackspaceTakesBackACharacterButErasesNothing) {
    fake::type("12\b5\r");
    EXPECT_EQ(run(2, 1).value, 15);
    EXPECT_EQ(fake::text(9, 36, 3), "15 ");

    fake::reset();
    fake::type("12\b\r");
    EXPECT_EQ(run(2, 1).value, 1);
    EXPECT_EQ(fake::text(9, 36, 3), "12 ");  // the 2 stays visible
}

TEST_F(Entry, EchoStartsAfterThePromptAndEnterReturnsTheCursorToColumn0) {
    fake::type("7.5\r");
    const entry e = run(1, 2);
    EXPECT_EQ(e.value, 7.5);
    EXPECT_EQ(fake::reads().front().column, 37);  // temperature prompt is one longer
    EXPECT_EQ(fake::reads().front().row, 9);
    EXPECT_EQ(fake::text(9, 37, 3), "7.5");
    EXPECT_EQ(cellat(37, 9).attr, 31);
    EXPECT_EQ(cursorcolumn(), 0);
    EXPECT_EQ(cursorrow(), 9);
}

TEST_F(Entry, TheScreenIsDrawnAfreshForEveryEntry) {
    putcharattr(3, 15, 'x', 30, 30);  // results of an earlier lookup
    fake::type("1\r");
    run(2, 1);
    const fake::screen &first = fake::reads().front().cells;
    EXPECT_EQ(fake::text(first, 15, 3, 30), std::string(30, ' '));
    EXPECT_EQ(fake::text(first, 4, 25, 18), "Pressure Table    ");
    EXPECT_EQ(fake::text(first, 4, 50, 21), "British System       ");
}

TEST_F(Entry, EmptyAndBlankLinesGiveZero) {
    fake::type("\r");
    EXPECT_EQ(run(2, 1).value, 0);
    fake::reset();
    fake::type("   \r");
    EXPECT_EQ(run(2, 1).value, 0);
}

TEST_F(Entry, F1SwitchesTheTableAndTheNumberIsReadInTheNewOne) {
    fake::keys(fake::f1);
    fake::type("100\r");
    const entry e = run(2, 1);
    EXPECT_EQ(e.value, 100);
    EXPECT_EQ(e.tabletype, 2);
    EXPECT_EQ(e.unitsys, 2);
    // The screen at the first key after F1: temperature panel, cursor at 37.
    const fake::keyread &r = fake::reads()[2];
    EXPECT_EQ(fake::text(r.cells, 4, 25, 18), "Temperature Table ");
    EXPECT_EQ(fake::text(r.cells, 6, 10, 40), "Press F1 to change to pressure table    ");
    EXPECT_EQ(fake::text(r.cells, 9, 10, 27), "Enter temperature (\xF8" "F) ==> ");
    EXPECT_EQ(r.column, 37);
    EXPECT_EQ(fake::text(9, 37, 3), "100");
}

TEST_F(Entry, EveryOtherKeyWithoutACharacterSwitchesTheTableLikeF1) {
    const int scancodes[] = {59, 61, 68, 72, 75, 77, 80, 71, 82, 133, 0};
    for (int scan : scancodes) {
        SCOPED_TRACE(scan);
        fake::reset();
        fake::keys({0, scan});
        fake::type("9\r");
        const entry e = run(2, 1);
        EXPECT_EQ(e.tabletype, 2);
        EXPECT_EQ(e.unitsys, 2);
        EXPECT_EQ(e.value, 9);
    }
}

TEST_F(Entry, F2MidEntryKeepsTheDigitsTypedBefore) {
    fake::type("5");
    fake::keys(fake::f2);
    fake::type("0\r");
    const entry e = run(2, 1);
    EXPECT_EQ(e.value, 50);
    EXPECT_EQ(e.unitsys, 1);
    EXPECT_EQ(e.tabletype, 1);
    EXPECT_EQ(fake::text(9, 10, 28), "Enter pressure (kPa) ==>  50");
    EXPECT_EQ(fake::text(7, 10, 41), "Press F2 to change to British units      ");
    EXPECT_EQ(fake::text(4, 50, 21), "International system ");
}

TEST_F(Entry, EchoAfterASwitchStartsAtColumn37) {
    // Under the temperature prompt the switch puts the cursor on the 5.
    fake::type("5");
    fake::keys(fake::f2);
    fake::type("0\r");
    EXPECT_EQ(run(2, 2).value, 50);
    EXPECT_EQ(fake::text(9, 37, 2), "0 ");
    // Typed further than column 37, later keys overwrite from 37 on.
    fake::reset();
    fake::type("1234");
    fake::keys(fake::f1);
    fake::type("9\r");
    const entry e = run(2, 1);
    EXPECT_EQ(e.value, 12349);
    EXPECT_EQ(e.tabletype, 2);
    EXPECT_EQ(fake::text(9, 36, 5), " 934 ");  // the prompt's blank covered the 1
}

TEST_F(Entry, RepeatedSwitchesGoBackAndForth) {
    for (int i = 0; i < 3; ++i) fake::keys(fake::f1);
    for (int i = 0; i < 2; ++i) fake::keys(fake::f2);
    fake::type("3\r");
    const entry e = run(2, 1);
    EXPECT_EQ(e.tabletype, 2);
    EXPECT_EQ(e.unitsys, 2);
    EXPECT_EQ(fake::text(4, 25, 18), "Temperature Table ");
    EXPECT_EQ(fake::text(4, 50, 21), "British System       ");
}

TEST_F(Entry, SettingsOtherThan1CountAsTheSecondChoiceAndSwitchTo1) {
    fake::keys(fake::f1);
    fake::keys(fake::f2);
    fake::type("1\r");
    const entry e = run(7, 0);
    EXPECT_EQ(e.tabletype, 1);
    EXPECT_EQ(e.unitsys, 1);
    EXPECT_EQ(fake::text(fake::reads().front().cells, 4, 25, 18), "Temperature Table ");
}

TEST_F(Entry, TheLineTakesAtMost18CharactersBeforeEnter) {
    fake::type("1234567890123456789012345\r");
    EXPECT_EQ(run(2, 1).value, 123456789012345678.0);
    EXPECT_EQ(fake::text(9, 36, 19), "123456789012345678 ");  // extra keys not echoed

    // A full line still takes a backspace, and then one more character.
    fake::reset();
    fake::type("123456789012345678\b9x\r");
    EXPECT_EQ(run(2, 1).value, 123456789012345679.0);
    EXPECT_EQ(fake::text(9, 36, 19), "123456789012345679 ");
}

TEST_F(Entry, BackspaceOnAnEmptyLineDoesNothing) {
    fake::type("\b\b7\b\b\b8\r");
    EXPECT_EQ(run(2, 1).value, 8);
    EXPECT_EQ(fake::text(9, 35, 3), " 8 ");  // the cursor never left column 36
    EXPECT_EQ(cellat(35, 9).ch, ' ');
}

TEST_F(Entry, LettersAndPunctuationAreEchoedAndStored) {
    fake::type("1d2?\r");
    EXPECT_EQ(run(2, 1).value, 100);
    EXPECT_EQ(fake::text(9, 36, 5), "1d2? ");
    fake::reset();
    fake::type("abc\r");
    EXPECT_EQ(run(2, 1).value, 0);
}

TEST(Entryvalue, TableOfCases) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"1e2", 100},      {"1d2", 100},        {"1D2", 100},       {"1E+2", 100},
        {"25e-1", 2.5},    {"1.5x", 1.5},       {".5", 0.5},        {"5.", 5},
        {"x1", 0},         {".", 0},            {"", 0},            {"-", 0},
        {"+7\r", 7},       {"-.5d-1", -0.05},   {" \t\n\v\f\r3", 3}, {"1e", 1},
        {"1e+", 1},        {"1ex", 1},          {"1d-\r", 1},       {"1.e3", 1000},
        {".e3", 0},        {"0x10", 0},         {"0X1p3", 0},       {"inf", 0},
        {"INFINITY", 0},   {"nan", 0},          {"-nan", 0},        {"+-1", 0},
        {"--1", 0},        {"1..2", 1},         {"1.2.3", 1.2},     {"1,5", 1},
        {"12 34", 12},     {"0.1", 0.1},        {"3200", 3200},     {"0.611", 0.611},
        {"22070", 22070},  {"647.29", 647.29},  {"1e308", 1e308},   {"1e-300", 1e-300},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1000e-326", 1e-323},  // a denormal
        {"1e309", inf},    {"-1e999", -inf},    {"1e-999", 0},
        {"1e99999999999999999999", inf},         {"-1e-99999999999999999999", 0},
        {"0e99999999999", 0},                    {"0.00000000000000000001e329", inf},
        {"000000000000000000000000000012.5", 12.5},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entryvalue(c.text), c.value) << '"' << c.text << '"';
}

TEST(Entryvalue, SignOfZeroAndOfTinyNumbers) {
    EXPECT_TRUE(std::signbit(entryvalue("-0")));
    EXPECT_TRUE(std::signbit(entryvalue("-1e-999")));
    EXPECT_FALSE(std::signbit(entryvalue("0.0")));
    EXPECT_EQ(entryvalue("-0"), 0);  // the driver's test for the end
}

TEST(Entryvalue, StopsAtTheEndOfTheGivenText) {
    const char text[] = "12345";
    EXPECT_EQ(entryvalue(std::string_view(text, 2)), 12);
    EXPECT_EQ(entryvalue(std::string_view("1e5", 2)), 1);
}
