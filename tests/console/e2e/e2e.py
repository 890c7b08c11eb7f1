#!/usr/bin/python3
"""End-to-end tests of the steam table console in a real terminal.

tmux runs the program in a window of its own on a private server, types
with send-keys and reads the screen back with capture-pane (-e for the
colours). Expected results come from e2e_expect, which computes them from
the property library.

    e2e.py --program build/steamtable --expect build/.../e2e_expect [Group...]
    e2e.py --groups          the test groups, one a line (for CTest)
"""

import argparse
import functools
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None
EXPECT = None
LOCPATH = None  # where the tests' German locale is built, if it is
# Longest wait for anything the program should show, seconds. Generous: the
# sanitizer build on a loaded machine starts slowly.
TIMEOUT = float(os.environ.get('STEAM_E2E_TIMEOUT', '60'))
POLL = 0.05

COLUMNS, ROWS = 80, 25
# Terminal (SGR) colour numbers: the screen's blue background, the light grey
# and bright yellow foregrounds; bright white is GREY + 8.
BLUE = 4
GREY, YELLOW = 7, 11

WAITTEXT = 'Press <ENTER> to continue'
PRESSUREREFUSED = 'Pressure out of range:  0.089 <= P <= 3200 psi'
TEMPERATUREREFUSED = 'Temperature out of range: 273.16 < T < 647.29 °K'
EXITING = '...exiting to system...'
MARK = 'BEFORE-THE-PROGRAM'

PROMPTS = {
    ('pressure', 'international'): 'Enter pressure (kPa) ==>  ',
    ('pressure', 'british'): 'Enter pressure (psi) ==>  ',
    ('temperature', 'international'): 'Enter temperature (°C) ==> ',
    ('temperature', 'british'): 'Enter temperature (°F) ==> ',
}
TABLELINES = {'pressure': 'Pressure Table    ', 'temperature': 'Temperature Table '}


@functools.lru_cache(maxsize=None)
def expected_results(kind, units, value, model='classic'):
    """The eight results lines of rows 13-16 and 18-21."""
    out = subprocess.run([EXPECT, '--model', model, kind, units, value] if model != 'classic'
                         else [EXPECT, kind, units, value], check=True,
                         capture_output=True, text=True).stdout
    lines = out.splitlines()
    assert len(lines) == 8, out
    return tuple(lines)


def put(row, column, text):
    """row with text written over it from column."""
    return row[:column] + text + row[column + len(text):]


def main_screen(kind='pressure', units='british', typed='', model='classic'):
    """The 25 lines of the main screen, as its cells read."""
    rows = picture_rows(MAIN_SCREENS[(kind, units)])
    rows[9] = put(rows[9], 10 + len(PROMPTS[(kind, units)]), typed)
    if model == 'if97':
        rows[24] = put(rows[24], 60, 'IAPWS-IF97')
    return rows


# ---------------------------------------------------------------------------
# Screens as pictures: one line a row, one character per cell, then '|' so
# that blanks at the end show. A failed comparison prints the expected and
# the actual picture side by side.

MAIN_SCREENS = {
    ('pressure', 'international'): """
╔══════════════════════════════════════════════════════════════════════════════╗|
║                                                                              ║|
║                             STEAM  TABLES                                    ║|
║                                                                              ║|
║    Current Settings:   Pressure Table           International system         ║|
║                                                                              ║|
║         Press F1 to change to temperature table                              ║|
║         Press F2 to change to British units                                  ║|
║                                                                              ║|
║         Enter pressure (kPa) ==>                     Enter 0 to terminate    ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
╚══════════════Properties of saturated water & steam═══════════════════════════╝|
""",
    ('pressure', 'british'): """
╔══════════════════════════════════════════════════════════════════════════════╗|
║                                                                              ║|
║                             STEAM  TABLES                                    ║|
║                                                                              ║|
║    Current Settings:   Pressure Table           British System               ║|
║                                                                              ║|
║         Press F1 to change to temperature table                              ║|
║         Press F2 to change to International units                            ║|
║                                                                              ║|
║         Enter pressure (psi) ==>                     Enter 0 to terminate    ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
╚══════════════Properties of saturated water & steam═══════════════════════════╝|
""",
    ('temperature', 'international'): """
╔══════════════════════════════════════════════════════════════════════════════╗|
║                                                                              ║|
║                             STEAM  TABLES                                    ║|
║                                                                              ║|
║    Current Settings:   Temperature Table        International system         ║|
║                                                                              ║|
║         Press F1 to change to pressure table                                 ║|
║         Press F2 to change to British units                                  ║|
║                                                                              ║|
║         Enter temperature (°C) ==>                   Enter 0 to terminate    ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
╚══════════════Properties of saturated water & steam═══════════════════════════╝|
""",
    ('temperature', 'british'): """
╔══════════════════════════════════════════════════════════════════════════════╗|
║                                                                              ║|
║                             STEAM  TABLES                                    ║|
║                                                                              ║|
║    Current Settings:   Temperature Table        British System               ║|
║                                                                              ║|
║         Press F1 to change to pressure table                                 ║|
║         Press F2 to change to International units                            ║|
║                                                                              ║|
║         Enter temperature (°F) ==>                   Enter 0 to terminate    ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
║                                                                              ║|
╚══════════════Properties of saturated water & steam═══════════════════════════╝|
""",
}

# The colour picture of a screen marks each character with its colours:
#   .  white on blue (the screen and its frame)
#   g  light grey on blue (the key hints)
#   y  yellow on blue (the prompt of the results wait)
#      a blank on blue, whatever foreground the terminal keeps for it
#   ?  anything else
# The colours of the main screen in the Pressure Table, British System.
MAIN_COLOURS = """
................................................................................|
.                                                                              .|
.                             .....  ......                                    .|
.                                                                              .|
.    ....... .........   ........ .....           ....... ......               .|
.                                                                              .|
.         ggggg gg gg gggggg gg ggggggggggg ggggg                              .|
.         ggggg gg gg gggggg gg ggggggggggggg ggggg                            .|
.                                                                              .|
.         ..... ........ ..... ...                     ggggg g gg ggggggggg    .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
.                                                                              .|
......................... .. ......... ..... . .................................|
"""


def picture_rows(picture):
    """The rows of a picture without their '|'; a newline at the start and
    one at the end make no rows."""
    rows = picture.removeprefix('\n').removesuffix('\n').split('\n')
    for row in rows:
        if not row.endswith('|'):
            raise ValueError(f'picture row without its closing |: {row!r}')
    return [row[:-1] for row in rows]


def colour_picture(cells, bright):
    """The colour picture of the top-left 80x25 cells. bright(c): how the
    terminal shows the bright form of colour c, as (colour, bold)."""
    marks = {(bright(GREY), BLUE): '.', ((GREY, False), BLUE): 'g',
             (bright(YELLOW - 8), BLUE): 'y'}
    rows = []
    for row in cells[:ROWS]:
        marked = ''
        for cell in row[:COLUMNS]:
            if cell.char == ' ':
                marked += ' ' if cell.bg == BLUE else '?'
            else:
                marked += marks.get(((cell.fg, cell.bold), cell.bg), '?')
        rows.append(marked)
    return rows


def side_by_side(what, expected, actual):
    """Two pictures (lists of rows) side by side, '>' before each row that
    differs and '^' under each cell that does."""
    width = COLUMNS + 1
    out = ['     ' + f'expected {what}'.ljust(width) + f'  actual {what}']
    for row in range(max(len(expected), len(actual))):
        want = expected[row] + '|' if row < len(expected) else ''
        got = actual[row] + '|' if row < len(actual) else ''
        out.append(f'{">" if want != got else " "}{row:2}  {want.ljust(width)}  {got}')
        if want != got:
            marks = ''.join(' ' if i < len(want) and i < len(got) and want[i] == got[i] else '^'
                            for i in range(max(len(want), len(got)))).rstrip()
            out.append('     ' + marks.ljust(width) + '  ' + marks)
    return '\n'.join(out)


def assert_picture(test, what, expected, actual):
    """Fails test with both pictures if the rows differ."""
    if expected != actual:
        test.fail(f'the {what} differ\n' + side_by_side(what, expected, actual))


def results_screen(kind, units, typed, value):
    """The main screen with the results of the entry value and the prompt of
    the wait."""
    rows = main_screen(kind, units, typed)
    for row, text in zip([13, 14, 15, 16, 18, 19, 20, 21], expected_results(kind, units, value)):
        rows[row] = put(rows[row], 3, text)
    rows[23] = put(rows[23], 45, WAITTEXT)
    return rows


# ---------------------------------------------------------------------------


class Cell:
    __slots__ = ('char', 'fg', 'bg', 'bold')

    def __init__(self, char, fg, bg, bold):
        self.char, self.fg, self.bg, self.bold = char, fg, bg, bold

    def __repr__(self):
        return f'Cell({self.char!r}, fg={self.fg}, bg={self.bg}, bold={self.bold})'


SGR = re.compile(r'\x1b\[([0-9;:]*)m')


def parse_cells(text):
    """capture-pane -e output as rows of cells. Colours: None for the
    terminal's own, else 0-15 (256-colour indexes as they are)."""
    fg = bg = None
    bold = False
    rows = []
    for line in text.split('\n'):
        cells = []
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                params = [int(p) if p else 0 for p in re.split('[;:]', m.group(1))]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg = bg = None
                        bold = False
                    elif p == 1:
                        bold = True
                    elif p == 22:
                        bold = False
                    elif 30 <= p <= 37:
                        fg = p - 30
                    elif p == 39:
                        fg = None
                    elif 40 <= p <= 47:
                        bg = p - 40
                    elif p == 49:
                        bg = None
                    elif 90 <= p <= 97:
                        fg = p - 90 + 8
                    elif 100 <= p <= 107:
                        bg = p - 100 + 8
                    elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                        if p == 38:
                            fg = params[i + 2]
                        else:
                            bg = params[i + 2]
                        i += 2
                    i += 1
                pos = m.end()
                continue
            cells.append(Cell(line[pos], fg, bg, bold))
            pos += 1
        rows.append(cells)
    return rows


class Tmux:
    """One tmux server on a private socket with one window running command."""

    def __init__(self, test, command, width=COLUMNS, height=ROWS, options=()):
        self.dir = tempfile.mkdtemp(prefix='steam-e2e-')
        self.socket = os.path.join(self.dir, 'socket')
        conf = os.path.join(self.dir, 'tmux.conf')
        with open(conf, 'w') as f:
            f.write('set -g status off\n'
                    'set -g default-shell /bin/sh\n')
            for option in options:
                f.write(option + '\n')
        test.addCleanup(self.close)
        self.run('-f', conf, 'new-session', '-d', '-s', 'e2e', '-x', str(width),
                 '-y', str(height), command)

    def run(self, *args):
        return subprocess.run(['tmux', '-u', '-S', self.socket, *args], check=True,
                              capture_output=True, text=True).stdout

    def close(self):
        subprocess.run(['tmux', '-S', self.socket, 'kill-server'], capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)

    def keys(self, *keys):
        """Named keys (F1, BSpace, Enter, C-c) as send-keys has them."""
        self.run('send-keys', '-t', 'e2e', *keys)

    def type(self, text):
        self.run('send-keys', '-t', 'e2e', '-l', text)

    def press(self, keys):
        """Each item: text to type, or a list of named keys."""
        for k in keys:
            if isinstance(k, list):
                self.keys(*k)
            else:
                self.type(k)

    def lines(self):
        return self.run('capture-pane', '-p', '-N', '-t', 'e2e').split('\n')

    def cells(self):
        return parse_cells(self.run('capture-pane', '-p', '-e', '-N', '-t', 'e2e'))

    def show(self, name):
        return self.run('display-message', '-p', '-t', 'e2e', '#{' + name + '}').strip()

    def cursor(self):
        return int(self.show('cursor_x')), int(self.show('cursor_y'))

    def resize(self, width, height):
        self.run('resize-window', '-t', 'e2e', '-x', str(width), '-y', str(height))


def sanitizer_options(options):
    """Variables that add options to the AddressSanitizer's own (in a
    build without it, the program ignores them)."""
    return {'ASAN_OPTIONS': ':'.join(filter(None, [os.environ.get('ASAN_OPTIONS'), options]))}


def program_command(term='xterm-256color', ctype='C.UTF-8', escdelay=None, lc_all=None,
                    extra='', no_color=None, variables=None):
    """A shell command that runs the program with this terminal type,
    character type, ESCDELAY, LC_ALL and NO_COLOR (None: unset), and any
    other variables given."""
    env = ['env', '-u', 'LC_ALL', '-u', 'LANG', '-u', 'LC_CTYPE', '-u', 'ESCDELAY', '-u', 'TERM',
           '-u', 'NO_COLOR']
    if no_color is not None:
        env.append('NO_COLOR=' + no_color)
    env += [f'{name}={value}' for name, value in (variables or {}).items()]
    if lc_all is not None:
        env += ['LOCPATH=' + LOCPATH, 'LC_ALL=' + lc_all]
    if term is not None:
        env.append('TERM=' + term)
    if ctype is not None:
        env.append('LC_CTYPE=' + ctype)
    if escdelay is not None:
        env.append('ESCDELAY=' + escdelay)
    return ' '.join(shlex.quote(a) for a in env + [PROGRAM]) + extra


class ConsoleTest(unittest.TestCase):
    """Starting, waiting for and reading the program in tmux."""

    def start(self, ignore='', tail='exec sleep 3600', width=COLUMNS, height=ROWS,
              options=(), **kw):
        """Runs the program in tmux under a shell that writes MARK on the
        terminal first and records the terminal modes before and after the
        program, and its exit status (tmux itself may report a pane dead
        before it knows the status). ignore: signals that the program starts
        with ignored; tail: what the shell does at the end."""
        d = tempfile.mkdtemp(prefix='steam-e2e-run-')
        self.addCleanup(shutil.rmtree, d, True)
        self.rundir = d
        # The shell catches SIGINT so that Ctrl-C, which reaches it too,
        # leaves it running; the program starts with the default action.
        traps = 'ulimit -c 0; trap : INT; ' + (f'trap "" {ignore}; ' if ignore else '')
        script = (traps +
                  f'stty -g > {d}/before; echo {MARK}; ' +
                  program_command(**kw) + '; ' +
                  f'st=$?; stty -g > {d}/after 2>/dev/null; echo $st > {d}/status.new; '
                  f'mv {d}/status.new {d}/status; ' + tail)
        self.tmux = Tmux(self, 'sh -c ' + shlex.quote(script), width, height, options)
        return self.tmux

    def status(self, explain=None):
        """The exit status of the program, waited for; explain() tells on a
        timeout what the program is doing (the screen without it)."""
        path = os.path.join(self.rundir, 'status')
        self.wait_until(lambda: os.path.exists(path), 'the program to end', explain)
        with open(path) as f:
            return int(f.read())

    def assert_modes_restored(self):
        with open(os.path.join(self.rundir, 'before')) as f:
            before = f.read()
        with open(os.path.join(self.rundir, 'after')) as f:
            after = f.read()
        self.assertTrue(before.strip())
        self.assertEqual(before, after, 'terminal modes differ after the program')

    def wait_until(self, predicate, what, explain=None, failed=None):
        """Polls predicate until it holds; fails at once when failed (a
        function giving None or what went wrong) reports a fault, and on a
        timeout with explain(), or the screen without it."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            if predicate():
                return
            fault = failed() if failed else None
            if fault:
                self.fail(f'{fault} while waiting for {what}')
            if time.monotonic() > deadline:
                try:
                    screen = explain() if explain else '\n'.join(self.tmux.lines())
                except subprocess.CalledProcessError:
                    screen = '(tmux has ended)'
                self.fail(f'timed out waiting for {what}; the screen:\n{screen}')
            time.sleep(POLL)

    def wait_text(self, row, column, text):
        """Waits until text stands at (column, row)."""
        self.wait_until(lambda: self.tmux.lines()[row][column:column + len(text)] == text,
                        f'{text!r} at ({column}, {row})')

    def wait_screen(self, expected, failed=None):
        """Waits until the top-left rows read as expected."""
        def rows():
            return [line[:COLUMNS] for line in self.tmux.lines()[:len(expected)]]
        self.wait_until(lambda: rows() == expected, 'the screen',
                        lambda: side_by_side('characters', expected, rows()), failed)

    def wait_main(self, kind='pressure', units='british', typed='', failed=None, model='classic'):
        self.wait_screen(main_screen(kind, units, typed, model), failed)

    def assert_results(self, kind, units, value):
        """The eight results lines of the lookup stand on rows 13-16 and
        18-21."""
        lines = self.tmux.lines()
        results = expected_results(kind, units, value)
        for row, text in zip([13, 14, 15, 16, 18, 19, 20, 21], results):
            self.assertEqual(lines[row][3:3 + len(text)], text, f'row {row}')

    def assert_normal_terminal(self, expected_lines):
        """The window shows the terminal as it was, with expected_lines as
        the only text, and no colour anywhere."""
        lines = [line.rstrip() for line in self.tmux.lines()]
        self.assertEqual([line for line in lines if line], expected_lines)
        for row in self.tmux.cells():
            for cell in row:
                self.assertEqual((cell.fg, cell.bg), (None, None), repr(cell))


class StartScreen(ConsoleTest):
    """The first screen: text, frame, colours and cursor, on several
    terminals and locales."""

    def test_screen_and_cursor(self):
        for term, width, height in (('xterm-256color', 80, 25), ('screen', 80, 25),
                                    ('xterm-256color', 100, 30)):
            with self.subTest(term=term, size=(width, height)):
                t = self.start(term=term, width=width, height=height)
                self.wait_main()
                lines = t.lines()
                # A larger terminal shows the screen in its top-left cells.
                for line in lines[:ROWS]:
                    self.assertEqual(line[COLUMNS:].strip(), '')
                for line in lines[ROWS:height]:
                    self.assertEqual(line.strip(), '')
                self.assertEqual(t.cursor(), (36, 9))
                t.close()

    def test_colours(self):
        # Bright foregrounds as colours 8-15 on a 16-colour terminal, as bold
        # on an 8-colour one.
        for term, bright in (('xterm-256color', lambda c: (c + 8, False)),
                             ('screen', lambda c: (c, True))):
            with self.subTest(term=term):
                t = self.start(term=term)
                self.wait_main()
                assert_picture(self, 'colours', picture_rows(MAIN_COLOURS),
                               colour_picture(t.cells(), bright))
                t.close()

    def test_ascii_locale(self):
        # In a locale that is not UTF-8 the frame and ° fall back to ASCII.
        t = self.start(ctype='C')
        expected = main_screen()
        for row in range(ROWS):
            for a, b in (('╔', '+'), ('╗', '+'), ('╚', '+'), ('╝', '+'), ('═', '-'), ('║', '|')):
                expected[row] = expected[row].replace(a, b)
        self.wait_screen(expected)
        t.keys('F1')
        self.wait_text(9, 10, 'Enter temperature (oF) ==> ')


class Lookups(ConsoleTest):
    """Lookups in each table and unit system, with switches and corrections
    on the way: the results on rows 13 to 23, then a fresh entry."""

    # keys (text or named keys), then the entry as the program must read it,
    # and what the entry line shows before Enter.
    CASES = [
        ('pressure in psi', ['100'], 'pressure', 'british', '100', '100'),
        # After a switch the entry goes on at column 37.
        ('pressure in kPa', [['F2'], '500'], 'pressure', 'international', '500', ' 500'),
        ('temperature in °F', [['F1'], '212'], 'temperature', 'british', '212', '212'),
        ('temperature in °C', [['F1'], ['F2'], '100'], 'temperature', 'international', '100', '100'),
        ('backspace', ['12', ['BSpace'], '5'], 'pressure', 'british', '15', '15'),
        # The digit typed before F2 stays; the next one lands at column 37.
        ('F2 mid-entry', ['5', ['F2'], '0'], 'pressure', 'international', '50', '50'),
        # The longer prompt covers the digit typed before F1, but it still
        # counts.
        ('F1 mid-entry', ['1', ['F1'], '00'], 'temperature', 'british', '100', '00'),
    ]

    def test_lookups(self):
        for name, keys, kind, units, value, shown in self.CASES:
            with self.subTest(name):
                t = self.start()
                self.wait_main()
                t.press(keys)
                self.wait_main(kind, units, shown)
                t.keys('Enter')
                self.wait_text(23, 45, WAITTEXT)
                assert_picture(self, 'characters', results_screen(kind, units, shown, value),
                               [line[:COLUMNS] for line in t.lines()[:ROWS]])
                cells = t.cells()
                for cell in cells[23][45:70]:
                    self.assertEqual(cell.bg, BLUE, repr(cell))
                    if cell.char != ' ':
                        self.assertEqual((cell.fg, cell.bold), (YELLOW, False), repr(cell))
                # Enter at the wait: a fresh entry with the settings kept.
                t.keys('Enter')
                self.wait_main(kind, units)
                self.assertEqual(t.cursor(), (36 if kind == 'pressure' else 37, 9))
                t.type('0')
                t.keys('Enter')
                self.assertEqual(self.status(), 0)
                t.close()


    def test_german_locale(self):
        # A locale with a decimal comma changes neither the numbers nor the
        # frame.
        if not os.path.exists(os.path.join(LOCPATH, 'de_DE.UTF-8', 'LC_NUMERIC')):
            self.skipTest('no German test locale was built')
        t = self.start(lc_all='de_DE.UTF-8')
        self.wait_main()
        t.type('14.7')
        t.keys('Enter')
        self.wait_text(23, 45, WAITTEXT)
        assert_picture(self, 'characters', results_screen('pressure', 'british', '14.7', '14.7'),
                       [line[:COLUMNS] for line in t.lines()[:ROWS]])


class ResultsWait(ConsoleTest):
    """The wait of the results screen: echo, characters left over for the
    next results screens, Ctrl-D."""

    def test_left_over_characters(self):
        t = self.start()
        self.wait_main()
        t.type('100')
        t.keys('Enter')
        self.wait_text(23, 45, WAITTEXT)
        # Echoed from the last character of the message on.
        t.type('ab')
        self.wait_text(23, 45, 'Press <ENTER> to continuab')
        t.keys('Enter')
        self.wait_main()
        # 'b' and the end of line serve the next two results screens.
        for value in ('200', '300'):
            t.type(value)
            self.wait_main(typed=value)
            t.keys('Enter')
            self.wait_main()
        # The one after them waits again; Ctrl-D there counts as a line.
        t.type('50')
        t.keys('Enter')
        self.wait_text(23, 45, WAITTEXT)
        self.wait_text(13, 3, expected_results('pressure', 'british', '50')[0])
        time.sleep(0.3)
        self.assertEqual(t.lines()[23][45:70], WAITTEXT)
        t.keys('C-d')
        self.wait_main()
        t.type('0')
        t.keys('Enter')
        self.assertEqual(self.status(), 0)


class Keys(ConsoleTest):
    """Keys without a character, Esc, and characters outside code page 437."""

    def test_keys(self):
        t = self.start()
        self.wait_main()
        t.type('€7')  # € is not in code page 437: ignored
        self.wait_main(typed='7')
        t.keys('BSpace', 'F3')  # F3 switches the table as F1 does
        self.wait_text(4, 25, TABLELINES['temperature'])
        t.keys('Up')  # so does a cursor key
        self.wait_text(4, 25, TABLELINES['pressure'])
        self.assertEqual(t.cursor(), (37, 9))
        # A lone Esc is a key of its own, echoed as ←; the prompt of the
        # Temperature Table has covered the 7 meanwhile.
        t.keys('Escape')
        self.wait_text(9, 35, '  ←')
        # The line holds only Esc: no number, which ends the program.
        t.keys('Enter')
        self.assertEqual(self.status(), 0)

    def test_user_escdelay_kept(self):
        # With the user's 5 s, Esc and then O P half a second later are still
        # the sequence of F1; with the program's own short delay they would
        # be three characters.
        t = self.start(escdelay='5000')
        self.wait_main()
        t.keys('Escape')
        time.sleep(0.5)
        t.type('OP')
        self.wait_text(4, 25, TABLELINES['temperature'])
        self.wait_text(9, 37, ' ' * 3)


    # Keys typed as bytes: the locale's character type, the bytes, and the
    # number of keys without a character they are (each switches the table
    # at the entry prompt), or None when they are the character é.
    BYTES = [
        ('é under C', 'C', 'c3 a9', 2),
        ('é under POSIX', 'POSIX', 'c3 a9', 2),
        ('byte ff under C', 'C', 'ff', 1),
        ('é under C.UTF-8', 'C.UTF-8', 'c3 a9', None),
        ('byte ff under C.UTF-8', 'C.UTF-8', 'ff', 1),
        ('lone c3 under C.UTF-8', 'C.UTF-8', 'c3', 1),
        ('two of three bytes under C.UTF-8', 'C.UTF-8', 'e2 82', 1),
    ]

    def test_bytes_that_do_not_decode(self):
        # A byte that does not decode is a key without a character, never the
        # end of the keyboard: Backspace, F1 and a lookup work after it, and
        # at the wait it is ignored.
        other = {'pressure': 'temperature', 'temperature': 'pressure'}
        for name, ctype, hexbytes, switches in self.BYTES:
            with self.subTest(name):
                t = self.start(ctype=ctype)
                self.wait_text(4, 25, TABLELINES['pressure'])
                t.type('1')
                self.wait_text(9, 36, '1')
                t.run('send-keys', '-t', 'e2e', '-H', *hexbytes.split())
                kind = 'pressure'
                if switches is None:
                    self.wait_text(9, 36, '1é')
                else:
                    kind = [kind, other[kind]][switches % 2]
                # Backspace takes back é, or the 1 that the switches kept.
                t.keys('BSpace', 'F1')
                kind = other[kind]
                self.wait_text(4, 25, TABLELINES[kind])
                t.type('50')
                t.keys('Enter')
                self.wait_text(23, 45, WAITTEXT)
                value = '150' if switches is None else '50'
                tsat = expected_results(kind, 'british', value)[0]
                if ctype != 'C.UTF-8':
                    tsat = tsat.replace('°', 'o')
                self.assertEqual(t.lines()[13][3:3 + len(tsat)], tsat)
                if switches is not None:
                    t.run('send-keys', '-t', 'e2e', '-H', *hexbytes.split())
                t.keys('Enter')
                self.wait_until(lambda: WAITTEXT not in t.lines()[23], 'the end of the wait')
                self.wait_text(4, 25, TABLELINES[kind])
                t.type('0')
                t.keys('Enter')
                self.assertEqual(self.status(), 0)
                self.assert_modes_restored()
                t.close()


class Ending(ConsoleTest):
    """Every way the program ends gives the terminal back as it was."""

    def test_entry_zero(self):
        t = self.start()
        self.wait_main()
        t.type('0')
        t.keys('Enter')
        self.assertEqual(self.status(), 0)
        self.assert_modes_restored()
        self.assert_normal_terminal([MARK])

    def test_entry_zero_without_alternate_screen(self):
        # Where the program's picture stays behind, it ends as the blank
        # light-grey screen, not as the blue one.
        t = self.start(options=['set -g alternate-screen off'])
        self.wait_main()
        t.type('0')
        t.keys('Enter')
        self.assertEqual(self.status(), 0)
        self.assertFalse(any(c.bg == BLUE for row in t.cells() for c in row))
        self.assertFalse(any('═' in line or 'STEAM' in line for line in t.lines()))

    def test_refused_entry(self):
        for name, keys, message in (('pressure', ['5000'], PRESSUREREFUSED),
                                    ('temperature', [['F1'], ['F2'], '0.01'], TEMPERATUREREFUSED)):
            with self.subTest(name):
                t = self.start()
                self.wait_main()
                t.press(keys)
                t.keys('Enter')
                self.assertEqual(self.status(), 1)
                self.assert_modes_restored()
                self.assert_normal_terminal([MARK, message, EXITING])
                t.close()

    def test_refusal_shown_on_the_blue_screen(self):
        # With the alternate screen off, the last picture of the program stays
        # in the window above what it printed after giving the terminal back.
        t = self.start(options=['set -g alternate-screen off'])
        self.wait_main()
        t.type('5000')
        t.keys('Enter')
        self.assertEqual(self.status(), 1)
        lines = t.lines()
        cells = t.cells()
        rows = [r for r, line in enumerate(lines) if line.startswith(' ' + PRESSUREREFUSED)]
        self.assertEqual(len(rows), 1, '\n'.join(lines))
        row = rows[0]
        self.assertTrue(lines[row - 2].startswith('║         Enter pressure (psi) ==>  5000'))
        self.assertTrue(lines[row + 1].startswith(EXITING))
        for r in (row, row + 1):
            self.assertTrue(all(c.bg == BLUE for c in cells[r][:COLUMNS]), f'row {r}')
        # Then the same two lines on the normal terminal, on lines of their
        # own below the frame.
        plain = [r for r in range(row + 2, len(lines)) if lines[r].startswith(PRESSUREREFUSED)]
        self.assertEqual(len(plain), 1, '\n'.join(lines))
        self.assertEqual(lines[plain[0]].rstrip(), PRESSUREREFUSED)
        self.assertTrue(lines[plain[0] - 1].startswith('╚'), '\n'.join(lines))
        self.assertEqual(lines[plain[0] + 1].rstrip(), EXITING)

    def test_ctrl_c(self):
        t = self.start()
        self.wait_main()
        t.type('12')
        self.wait_main(typed='12')
        t.keys('C-c')
        self.assertEqual(self.status(), 130)
        self.assert_modes_restored()
        self.assert_normal_terminal([MARK])

    # Every signal whose default action ends the program, by name.
    ENDING_SIGNALS = ['SIGHUP', 'SIGINT', 'SIGQUIT', 'SIGILL', 'SIGTRAP', 'SIGABRT', 'SIGBUS',
                      'SIGFPE', 'SIGUSR1', 'SIGSEGV', 'SIGUSR2', 'SIGPIPE', 'SIGALRM', 'SIGTERM',
                      'SIGSTKFLT', 'SIGXCPU', 'SIGXFSZ', 'SIGVTALRM', 'SIGPROF', 'SIGIO',
                      'SIGPWR', 'SIGSYS', 'SIGRTMIN', 'SIGRTMAX']
    # Those that end it by their default action, a core dump (none here:
    # the limit is 0), which the shell reports.
    CORE_SIGNALS = {'SIGQUIT', 'SIGILL', 'SIGTRAP', 'SIGABRT', 'SIGBUS', 'SIGFPE', 'SIGSEGV',
                    'SIGXCPU', 'SIGXFSZ', 'SIGSYS'}

    def test_signals(self):
        # Each ends the program with 128 + its number, the terminal given
        # back first: its modes, the normal screen, the cursor and keypad
        # modes, no colour. The sanitizers' own handlers would report a
        # signal sent from outside as a crash, so they are off here.
        variables = sanitizer_options(
            'handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:handle_sigill=0')
        for name in self.ENDING_SIGNALS:
            number = int(getattr(signal, name))
            with self.subTest(name):
                t = self.start(variables=variables)
                self.wait_main()
                pid = program_under(int(t.show('pane_pid')))
                self.addCleanup(kill_if_running, pid)
                os.kill(pid, number)
                self.assertEqual(self.status(), 128 + number)
                self.assert_modes_restored()
                self.assertEqual([t.show(flag) for flag in ('alternate_on', 'keypad_flag',
                                                            'keypad_cursor_flag', 'cursor_flag')],
                                 ['0', '0', '0', '1'])
                report = [signal.strsignal(number)] if name in self.CORE_SIGNALS else []
                self.assert_normal_terminal([MARK] + report)
                t.close()

    def test_signal_ignored_at_start(self):
        # Signals ignored by whoever started the program stay ignored: it
        # still takes the key typed after them.
        names = ['SIGUSR1', 'SIGQUIT', 'SIGTERM', 'SIGPIPE']
        t = self.start(ignore=' '.join(name[3:] for name in names))
        self.wait_main()
        pid = program_under(int(t.show('pane_pid')))
        self.addCleanup(kill_if_running, pid)
        for name in names:
            os.kill(pid, int(getattr(signal, name)))
        t.type('5')
        self.wait_main(typed='5')
        t.keys('BSpace')
        t.type('0')
        t.keys('Enter')
        self.assertEqual(self.status(), 0)
        self.assert_modes_restored()

    def test_terminal_gone(self):
        # SIGHUP ignored: the program learns of the hang-up from the failing
        # key read, and must end rather than read again and again.
        #
        # The shell that leads the terminal's session dies of the hang-up,
        # and the kernel then sends SIGHUP and SIGCONT to the terminal's last
        # foreground process group, the program's, while it is ending. In
        # the sanitizer build it may be in the leak check at exit by then,
        # which stops it with ptrace: SIGCONT discards the SIGSTOP that the
        # check waits for, and the check waits for ever. So that check is off
        # here; it still runs at the program's other ends, which leave the
        # same way (terminalend, then exit).
        t = self.start(ignore='HUP', tail='true', variables=sanitizer_options('detect_leaks=0'))
        self.wait_main()
        pid = program_under(int(t.show('pane_pid')))
        self.addCleanup(kill_if_running, pid)
        t.run('kill-server')
        self.assertEqual(self.status(lambda: process_report(pid)), 1)

    def test_suspend_and_resume(self):
        shell = Tmux(self, 'env PS1="$ " bash --norc --noprofile -i')
        self.tmux = shell
        self.wait_text(0, 0, '$')
        shell.type(program_command())
        shell.keys('Enter')
        self.wait_main()
        shell.type('12')
        self.wait_main(typed='12')
        shell.keys('C-z')
        self.wait_until(lambda: any('Stopped' in line for line in shell.lines()),
                        'the shell to report the program stopped')
        self.assertFalse(any('║' in line for line in shell.lines()))
        shell.type('fg')
        shell.keys('Enter')
        self.wait_main(typed='12')
        self.assertEqual(shell.cursor(), (38, 9))
        shell.keys('BSpace', 'BSpace')
        shell.type('0')
        shell.keys('Enter')
        self.wait_until(lambda: not any('║' in line for line in shell.lines()),
                        'the program to end')
        shell.type('echo STATUS=$?')
        shell.keys('Enter')
        self.wait_until(lambda: any(line.startswith('STATUS=0') for line in shell.lines()),
                        'the exit status')


class Suspend(ConsoleTest):
    """Ctrl-Z and fg in an interactive shell, the program run under a
    wrapper that the shell sees as the job: the wrapper stops at once, the
    program in its handler, and the shell may take the terminal back in
    between."""

    # Enough tries to catch, all but surely, a race that loses one try in
    # seven: (6/7) ** 40 < 0.3% per wrapper.
    TRIES = 40

    def test_under_wrappers(self):
        d = tempfile.mkdtemp(prefix='steam-e2e-make-')
        self.addCleanup(shutil.rmtree, d, True)
        makefile = os.path.join(d, 'Makefile')
        # As make run does: make starts a shell, which starts the program.
        with open(makefile, 'w') as f:
            f.write('run:\n\t@if true; then ' + program_command() + '; fi\n')
        wrappers = [('make', f'make -s -f {makefile} run'),
                    ('bash -c', 'bash -c ' + shlex.quote(program_command() + '; exit $?'))]
        for name, command in wrappers:
            with self.subTest(name):
                shell = Tmux(self, 'env PS1="$ " bash --norc --noprofile -i')
                self.tmux = shell
                self.wait_text(0, 0, '$')
                shell.type(command)
                shell.keys('Enter')
                self.wait_main()
                shell.type('1')
                self.wait_main(typed='1')
                pid = program_under(int(shell.show('pane_pid')))
                self.addCleanup(kill_if_running, pid)
                job = job_of(pid)
                tty = shell.show('pane_tty')
                programmodes = terminal_modes(tty)
                stuck = stuck_check(pid, job)
                for attempt in range(1, self.TRIES + 1):
                    shell.keys('C-z')
                    self.wait_until(lambda: all(process_state(p) == 'T' for p in job) and
                                    shell.show('alternate_on') == '0',
                                    f'the job to stop, the terminal given back (try {attempt})')
                    shell.type('fg')
                    shell.keys('Enter')
                    self.wait_main(typed='1',
                                   failed=lambda: (f := stuck()) and f'{f} (try {attempt})')
                    self.assertEqual(terminal_modes(tty), programmodes, f'try {attempt}')
                shell.keys('BSpace')
                shell.type('0')
                shell.keys('Enter')
                self.wait_until(lambda: shell.show('alternate_on') == '0', 'the program to end')
                shell.type('echo STATUS=$?')
                shell.keys('Enter')
                self.wait_until(lambda: any(line.startswith('STATUS=0') for line in shell.lines()),
                                'the exit status')
                shell.close()


class Resize(ConsoleTest):
    """A terminal smaller than 80x25 gets a message until it grows again."""

    def test_shrink_and_grow(self):
        t = self.start()
        self.wait_main()
        t.type('12')
        self.wait_main(typed='12')
        t.resize(60, 20)
        self.wait_text(0, 0, 'Terminal is 60x20; the steam table needs 80x25.')
        self.assertEqual([line.strip() for line in t.lines()[1:20]], [''] * 19)
        t.resize(COLUMNS, ROWS)
        self.wait_main(typed='12')
        self.assertEqual(t.cursor(), (38, 9))
        t.keys('Enter')
        self.wait_text(13, 3, expected_results('pressure', 'british', '12')[0])

    def test_start_small(self):
        t = self.start(width=70, height=20)
        self.wait_text(0, 0, 'Terminal is 70x20; the steam table needs 80x25.')
        t.resize(90, 30)
        self.wait_main()
        self.assertEqual(t.cursor(), (36, 9))


    def test_message_fits(self):
        # The message is wrapped at word ends to fit the terminal.
        for width, height in ((40, 10), (20, 5)):
            with self.subTest(size=(width, height)):
                t = self.start(width=width, height=height)
                message = f'Terminal is {width}x{height}; the steam table needs 80x25.'
                self.wait_until(lambda: ' '.join(line.strip() for line in t.lines()
                                                 if line.strip()) == message,
                                f'the message {message!r}')
                t.resize(COLUMNS, ROWS)
                self.wait_main()
                t.close()


class NoTerminal(ConsoleTest):
    """Without a usable terminal: one line on standard error, status 2, the
    terminal untouched."""

    def test_not_a_terminal(self):
        r = subprocess.run([PROGRAM], stdin=subprocess.DEVNULL, capture_output=True,
                           text=True, timeout=TIMEOUT,
                           env=dict(os.environ, TERM='xterm-256color'))
        self.assertEqual(r.returncode, 2)
        self.assertEqual(r.stdout, '')
        self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
        self.assertIn('not a terminal', r.stderr)

    def test_unusable_terminals(self):
        cases = (('TERM unset', dict(term=None), 'TERM'),
                 ('TERM=dumb', dict(term='dumb'), 'dumb'),
                 ('unknown type', dict(term='no-such-terminal'), 'no-such-terminal'),
                 # TERM comes back quoted, its control bytes as escapes, cut.
                 ('TERM with controls', dict(term="x\x1b]0;t\x07" + 'y' * 300, width=200),
                  "'x\\x1b]0;t\\x07" + 'y' * 33 + "'... (307 bytes)"),
                 ('output not a terminal', dict(extra=' > /dev/null'), 'standard output'))
        for name, kw, word in cases:
            with self.subTest(name):
                t = self.start(**kw)
                self.assertEqual(self.status(), 2)
                self.assert_modes_restored()
                lines = [line.rstrip() for line in t.lines() if line.strip()]
                self.assertEqual(lines[0], MARK)
                self.assertEqual(len(lines), 2, lines)
                self.assertIn(word, lines[1])
                self.assert_normal_terminal(lines)
                t.close()


class NoColour(ConsoleTest):
    """NO_COLOR set and not empty: the same screen in the terminal's own
    colours, the prompt of the results wait in bold."""

    def test_screen_without_colours(self):
        t = self.start(no_color='1')
        self.wait_main()
        for row in t.cells()[:ROWS]:
            for cell in row[:COLUMNS]:
                self.assertEqual((cell.fg, cell.bg, cell.bold), (None, None, False), repr(cell))
        t.type('100')
        t.keys('Enter')
        self.wait_text(23, 45, WAITTEXT)
        self.assert_results('pressure', 'british', '100')
        cells = t.cells()
        for row in range(ROWS):
            for column in range(COLUMNS):
                cell = cells[row][column]
                self.assertEqual((cell.fg, cell.bg), (None, None), f'({column}, {row}) {cell}')
                if cell.char != ' ':
                    wait = row == 23 and 45 <= column < 45 + len(WAITTEXT)
                    self.assertEqual(cell.bold, wait, f'({column}, {row}) {cell}')
        t.keys('Enter')
        self.wait_main()
        t.type('0')
        t.keys('Enter')
        self.assertEqual(self.status(), 0)
        self.assert_normal_terminal([MARK])

    def test_empty_no_color_keeps_the_colours(self):
        t = self.start(no_color='')
        self.wait_main()
        self.assertTrue(all(c.bg == BLUE for row in t.cells()[:ROWS] for c in row[:COLUMNS]))


class Options(ConsoleTest):
    """Command-line options, read before the terminal is touched."""

    # arguments, exit status, the start of standard output, words of the one
    # line on standard error (None: nothing on it).
    CASES = [
        (['--help'], 0, 'Usage: steamtable [--model classic|if97|iapws95]', None),
        (['-h'], 0, 'Usage: steamtable', None),
        (['--version'], 0, 'steamtable ', None),
        (['-V'], 0, 'steamtable ', None),
        (['--bogus'], 2, '', ["unknown option '--bogus'", 'usage: steamtable']),
        (['extra'], 2, '', ["unexpected argument 'extra'", 'usage: steamtable']),
        (['--model'], 2, '', ['--model needs a value', 'usage: steamtable']),
        (['--model', 'steam'], 2, '', ["unknown model 'steam'", 'usage: steamtable']),
        (['--model', 'if97', '--model=classic'], 2, '',
         ['--model is given twice', 'usage: steamtable']),
        (['--bogus\n\x1b[2J'], 2, '', ["unknown option '--bogus\\n\\x1b[2J'"]),
        # An accepted model goes on to the terminal, which is missing here.
        (['--model', 'classic'], 2, '', ['not a terminal']),
        (['--model=classic'], 2, '', ['not a terminal']),
        (['--model', 'if97'], 2, '', ['not a terminal']),
        (['--model=if97'], 2, '', ['not a terminal']),
    ]

    def test_options(self):
        for args, status, out, err in self.CASES:
            with self.subTest(args=args):
                r = subprocess.run([PROGRAM, *args], stdin=subprocess.DEVNULL,
                                   capture_output=True, text=True, timeout=TIMEOUT,
                                   env=dict(os.environ, TERM='xterm-256color'))
                self.assertEqual(r.returncode, status, r.stderr)
                self.assertTrue(r.stdout.startswith(out), r.stdout)
                if out == '':
                    self.assertEqual(r.stdout, '')
                if err is None:
                    self.assertEqual(r.stderr, '')
                else:
                    self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
                    self.assertTrue(r.stderr.startswith('steamtable: '), r.stderr)
                    for word in err:
                        self.assertIn(word, r.stderr)

    def test_help_and_version_to_a_full_disk(self):
        if not os.access('/dev/full', os.W_OK):
            self.skipTest('no /dev/full')
        for flag in ('--help', '--version'):
            with self.subTest(flag), open('/dev/full', 'w') as full:
                r = subprocess.run([PROGRAM, flag], stdout=full, stderr=subprocess.PIPE,
                                   text=True, timeout=TIMEOUT)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertEqual(r.stderr, 'steamtable: writing the output failed: '
                                 'No space left on device\n')

    def test_help_lines_fit_and_name_the_exit_statuses(self):
        out = subprocess.run([PROGRAM, '--help'], capture_output=True, text=True,
                             check=True, timeout=TIMEOUT).stdout
        for line in out.splitlines():
            self.assertLessEqual(len(line), COLUMNS - 1, line)
        for words in ('Exit status', 'F1', 'F2', 'Backspace', 'NO_COLOR'):
            self.assertIn(words, out)

    def test_terminal_untouched(self):
        for extra, status, count in ((' --help', 0, None), (' --nonsense', 2, 2),
                                     (' --model steam', 2, 2)):
            with self.subTest(extra):
                # Wide and tall enough for the whole help and an unwrapped
                # usage line.
                t = self.start(extra=extra, width=120, height=60)
                self.assertEqual(self.status(), status)
                self.assert_modes_restored()
                lines = [line.rstrip() for line in t.lines() if line.strip()]
                self.assertEqual(lines[0], MARK)
                if count is not None:
                    self.assertEqual(len(lines), count, lines)
                self.assert_normal_terminal(lines)
                t.close()


class If97(ConsoleTest):
    """--model if97: the same screen with the model on the frame, IF97's
    numbers, and its saturation line as the accepted range."""

    # In the units of the entry, British at the start.
    PRESSUREREFUSED = 'Pressure out of range: 0.088649 <= P <= 3200.112645 psi'
    TEMPERATUREREFUSED = 'Temperature out of range: 32 <= T <= 705.1028 °F'

    def test_lookups(self):
        t = self.start(extra=' --model if97')
        self.wait_main(model='if97')
        self.assertEqual(t.cursor(), (36, 9))
        for keys, kind, units, value in (([['F2'], '1000'], 'pressure', 'international', '1000'),
                                         ([['F1'], '212'], 'temperature', 'international',
                                          '212')):
            t.press(keys)
            t.keys('Enter')
            self.wait_text(23, 45, WAITTEXT)
            results = expected_results(kind, units, value, 'if97')
            self.assertNotEqual(results, expected_results(kind, units, value))
            lines = t.lines()
            for row, text in zip([13, 14, 15, 16, 18, 19, 20, 21], results):
                self.assertEqual(lines[row][3:3 + len(text)], text, f'row {row}')
            self.assertEqual(lines[24][60:70], 'IAPWS-IF97')
            t.keys('Enter')
            self.wait_main(kind, units, model='if97')
        t.type('0')
        t.keys('Enter')
        self.assertEqual(self.status(), 0)

    def test_refused_entries(self):
        # 3201 psi and 705.5 °F pass the classic range, not IF97's.
        for name, keys, message in (('pressure', ['3201'], self.PRESSUREREFUSED),
                                    ('temperature', [['F1'], '705.5'], self.TEMPERATUREREFUSED)):
            with self.subTest(name):
                t = self.start(extra=' --model if97')
                self.wait_main(model='if97')
                t.press(keys)
                t.keys('Enter')
                self.assertEqual(self.status(), 1)
                self.assert_modes_restored()
                self.assert_normal_terminal([MARK, message, EXITING])
                t.close()


def process_stat(pid):
    """Command name, state letter, parent pid and process group of process
    pid."""
    with open(f'/proc/{pid}/stat') as f:
        stat = f.read()
    # The command name, in parentheses, may hold blanks.
    fields = stat[stat.rindex(')') + 2:].split()
    return stat[stat.index('(') + 1:stat.rindex(')')], fields[0], int(fields[1]), int(fields[2])


def process_state(pid):
    """State letter of process pid ('T' when stopped), 'gone' if it has ended."""
    try:
        return process_stat(pid)[1]
    except OSError:
        return 'gone'


def program_under(pid):
    """The pid of the program among the descendants of process pid, waited
    for."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        parent, name = {}, {}
        for entry in os.listdir('/proc'):
            if not entry.isdigit():
                continue
            try:
                name[int(entry)], _, parent[int(entry)], _ = process_stat(entry)
            except OSError:
                continue
        for p, n in name.items():
            if n != 'steamtable':
                continue
            q = p
            while q in parent and q != pid:
                q = parent[q]
            if q == pid:
                return p
        time.sleep(POLL)
    raise AssertionError(f'no program under process {pid}')


def job_of(pid):
    """Process pid and those of its ancestors in its process group: the job
    that the shell stops and continues."""
    _, _, parent, group = process_stat(pid)
    job = [pid]
    while process_stat(parent)[3] == group:
        job.append(parent)
        parent = process_stat(parent)[2]
    return job


def stuck_check(pid, job):
    """A check for wait_until: the program pid stopped, or gone, while the
    rest of its job runs, for a second on end."""
    since = [None]

    def check():
        states = [process_state(p) for p in job]
        if states[0] not in ('T', 'gone') or 'T' in states[1:]:
            since[0] = None
            return None
        since[0] = since[0] or time.monotonic()
        if time.monotonic() - since[0] < 1:
            return None
        return f'the program is {"stopped" if states[0] == "T" else "gone"}, its job running'
    return check


def terminal_modes(tty):
    """The modes of terminal tty as stty -g gives them."""
    with open(tty) as f:
        return subprocess.run(['stty', '-g'], stdin=f, check=True, capture_output=True,
                              text=True).stdout


def process_report(pid):
    """What process pid is doing, from /proc: its state, what it waits in,
    who traces it; and the same of its children (a tracer of the
    sanitizers' is one)."""
    lines = []
    for p in [pid] + [int(c) for c in proc_text(f'/proc/{pid}/task/{pid}/children').split()]:
        status = dict(line.split(':\t', 1) for line in proc_text(f'/proc/{p}/status').splitlines()
                      if ':\t' in line)
        lines.append(f'process {p} ({status.get("Name", "gone")}): state {status.get("State")}, '
                     f'waiting in {proc_text(f"/proc/{p}/wchan") or "-"}, '
                     f'traced by {status.get("TracerPid")}, signals pending '
                     f'{status.get("SigPnd")}/{status.get("ShdPnd")}')
    return '\n'.join(lines)


def proc_text(path):
    """The text of a /proc file, '' if the process has gone."""
    try:
        with open(path) as f:
            return f.read().strip()
    except OSError:
        return ''


def kill_if_running(pid):
    """Ends the program pid if it is still there (a failed test may leave it
    reading a terminal that has gone)."""
    try:
        with open(f'/proc/{pid}/comm') as f:
            if f.read().strip() == 'steamtable':
                os.kill(pid, 9)
    except (OSError, ProcessLookupError):
        pass


GROUPS = [StartScreen, Lookups, ResultsWait, Keys, Ending, Suspend, Resize, NoTerminal, NoColour,
          Options, If97]


def main():
    global PROGRAM, EXPECT, LOCPATH
    parser = argparse.ArgumentParser()
    parser.add_argument('--program')
    parser.add_argument('--expect')
    parser.add_argument('--locpath', default='')
    parser.add_argument('--groups', action='store_true')
    parser.add_argument('group', nargs='*')
    args = parser.parse_args()
    if args.groups:
        print('\n'.join(g.__name__ for g in GROUPS))
        return 0
    PROGRAM = os.path.abspath(args.program)
    EXPECT = os.path.abspath(args.expect)
    LOCPATH = args.locpath
    if shutil.which('tmux') is None:
        print('e2e.py: tmux is not installed', file=sys.stderr)
        return 1
    names = {g.__name__: g for g in GROUPS}
    loader = unittest.TestLoader()
    suite = unittest.TestSuite()
    for group in args.group or names:
        suite.addTests(loader.loadTestsFromTestCase(names[group]))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
