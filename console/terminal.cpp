// The console's text screen held in memory: 80x25 cells of a code page 437
// character and an attribute, one cursor, and the standard-output behaviour
// of the PC console at that cursor. The curses layer only shows this grid.
#include "terminal.h"

#include <algorithm>
#include <array>

namespace console {

namespace {

constexpr int cellcount = screencolumns * screenrows;

std::array<cell, cellcount> grid{};
int curcolumn = 0;
int currow = 0;

bool ongrid(int column, int row) {
    return column >= 0 && column < screencolumns && row >= 0 && row < screenrows;
}

// Moves every row up by one and blanks the bottom row in the attribute of
// the cell under the cursor, as the PC console does when text passes row 24.
void scrollup() {
    const unsigned char attr = grid[currow * screencolumns + curcolumn].attr;
    std::copy(grid.begin() + screencolumns, grid.end(), grid.begin());
    std::fill(grid.end() - screencolumns, grid.end(), cell{' ', attr});
}

void nextrow() {
    curcolumn = 0;
    if (currow < screenrows - 1)
        ++currow;
    else
        scrollup();
}

// Code page 437 in Unicode. The control codes 1 to 31 and 127 show their
// pictures; code 0 shows as a blank.
constexpr std::array<char32_t, 256> cp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 32
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 40
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 48
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 56
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 64
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 72
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 80
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 88
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 96
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 104
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 112
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 120
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// Decodes one UTF-8 character from the front of text and removes it; a
// malformed sequence gives -1 and removes its first byte.
long nextutf8(std::string_view &text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    int extra;
    long u;
    long least;
    if (lead < 0x80) {
        extra = 0, u = lead, least = 0;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, u = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, u = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, u = lead & 0x07, least = 0x10000;
    } else {
        text.remove_prefix(1);
        return -1;
    }
    if (text.size() <= static_cast<std::size_t>(extra)) {
        text.remove_prefix(1);
        return -1;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return -1;
        }
        u = (u << 6) | (byte(i) & 0x3F);
    }
    if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        text.remove_prefix(1);
        return -1;
    }
    text.remove_prefix(1 + extra);
    return u;
}

}  // namespace

void setcursor(int column, int row) {
    curcolumn = std::clamp(column, 0, screencolumns - 1);
    currow = std::clamp(row, 0, screenrows - 1);
}

void putcharattr(int column, int row, int ch, int count, int attr) {
    setcursor(column, row);
    if (!ongrid(column, row) || count <= 0) return;
    const int first = row * screencolumns + column;
    const int last = std::min(first + count, cellcount);
    const cell c{static_cast<unsigned char>(ch), static_cast<unsigned char>(attr)};
    std::fill(grid.begin() + first, grid.begin() + last, c);
}

void putstrattr(int column, int row, int attr, std::string_view text) {
    for (char ch : text) {
        if (column >= screencolumns) break;  // nothing wraps
        putcharattr(column, row, static_cast<unsigned char>(ch), 1, attr);
        ++column;
    }
}

void clearscreen(int attr) {
    grid.fill(cell{' ', static_cast<unsigned char>(attr)});
    curcolumn = 0;
    currow = 0;
}

void putout(unsigned char ch) {
    switch (ch) {
    case '\r':
        curcolumn = 0;
        break;
    case '\n':
        nextrow();
        break;
    case '\b':
        if (curcolumn > 0) --curcolumn;
        break;
    default:
        grid[currow * screencolumns + curcolumn].ch = ch;
        if (++curcolumn == screencolumns) nextrow();
        break;
    }
}

void printout(std::string_view utf8) {
    while (!utf8.empty()) {
        const long u = nextutf8(utf8);
        const int ch = u < 0 ? -1 : tocp437(static_cast<char32_t>(u));
        putout(static_cast<unsigned char>(ch < 0 ? '?' : ch));
    }
}

const cell &cellat(int column, int row) {
    column = std::clamp(column, 0, screencolumns - 1);
    row = std::clamp(row, 0, screenrows - 1);
    return grid[row * screencolumns + column];
}

int cursorcolumn() { return curcolumn; }
int cursorrow() { return currow; }

char32_t fromcp437(unsigned char ch) { return cp437[ch]; }

// Text only: ASCII, control codes included, stands for itself, and the upper
// half maps back through the table. The pictures of the control codes are
// not text (the picture of 8 would be a backspace) and give -1.
int tocp437(char32_t u) {
    if (u < 0x80) return static_cast<int>(u);
    for (int i = 0x80; i < 0x100; ++i)
        if (cp437[i] == u) return i;
    return -1;
}

}  // namespace console
