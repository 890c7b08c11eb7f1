// The console's text screen: an 80x25 grid of code page 437 characters with
// colour attributes and a cursor, the standard-output behaviour at the cursor,
// and the platform layer that shows the grid on a real terminal and reads keys.
#pragma once

#include <string>
#include <string_view>

namespace console {

inline constexpr int screencolumns = 80;
inline constexpr int screenrows = 25;

// One cell: a code page 437 character and an attribute byte (background in
// the high four bits, foreground in the low four, the 16-colour text palette).
struct cell {
    unsigned char ch;
    unsigned char attr;
};

// ---------------------------------------------------------------------------
// The grid (terminal.cpp). Columns come first; both count from 0. Only the low
// eight bits of characters and attributes count.

// Moves the cursor to (column, row).
void setcursor(int column, int row);
// setcursor(column, row), then writes ch with attr into count cells from the
// cursor on; the cursor stays on the first cell written.
void putcharattr(int column, int row, int ch, int count, int attr);
// Writes text (code page 437) from (column, row) along the row with attr; the
// cursor is left on the last character written.
void putstrattr(int column, int row, int attr, std::string_view text);
// Blanks every cell in attr and puts the cursor at (0, 0).
void clearscreen(int attr);

// Standard output at the cursor: one code page 437 character. It keeps the
// cell's attribute and advances the cursor, wrapping after column 79 and
// scrolling past row 24; carriage return, line feed and backspace move it.
void putout(unsigned char ch);
// UTF-8 text through putout, each character mapped to code page 437.
void printout(std::string_view utf8);

const cell &cellat(int column, int row);
int cursorcolumn();
int cursorrow();

// Code page 437 and Unicode. tocp437 gives -1 for a character outside it.
char32_t fromcp437(unsigned char ch);
int tocp437(char32_t u);

// ---------------------------------------------------------------------------
// The platform layer (tty.cpp: curses; tests link a scripted stand-in).

// Takes over the terminal. On failure leaves it untouched and returns false
// with a one-line reason in why.
bool terminalstart(std::string &why);
// Gives the terminal back as it was before terminalstart; safe to call again.
void terminalend();
// Shows the grid and its cursor on the terminal.
void present();
// Codes that readkey returns for keys the console tells apart.
inline constexpr int keybackspace = 8;
inline constexpr int keyenter = 13;
inline constexpr int keyesc = 27;
inline constexpr int keyctrld = 4;
inline constexpr int scanf1 = 59;  // scan code of F1
inline constexpr int scanf2 = 60;  // scan code of F2

// Presents, then waits for one key: a code page 437 character code
// (keybackspace, keyenter, keyesc, keyctrld for those keys), or 0 for a key
// without a character, in which case the next call returns its scan code
// (scanf1, scanf2, another code for any other such key). Ends the program if
// the terminal is gone; never returns an error.
int readkey();

}  // namespace console
