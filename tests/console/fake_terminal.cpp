#include "fake_terminal.h"

#include <algorithm>
#include <deque>

namespace {

std::deque<int> script;
std::vector<fake::keyread> log;
bool startanswer = true;
int presentcount = 0;
int endcount = 0;
int startcount = 0;

}  // namespace

namespace console {

bool terminalstart(std::string &why) {
    ++startcount;
    if (!startanswer) why = "no terminal in this test";
    return startanswer;
}

void terminalend() {
    ++endcount;
    if (fake::onend) fake::onend();
}

void present() {
    ++presentcount;
    if (fake::onpresent) fake::onpresent();
}

int readkey() {
    log.push_back({fake::snapshot(), cursorcolumn(), cursorrow()});
    if (script.empty()) throw fake::outofkeys();
    const int key = script.front();
    script.pop_front();
    return key;
}

}  // namespace console

namespace fake {

std::function<void()> onpresent;
std::function<void()> onend;

void reset(bool startworks) {
    script.clear();
    log.clear();
    startanswer = startworks;
    presentcount = endcount = startcount = 0;
    onpresent = nullptr;
    onend = nullptr;
}

void keys(std::initializer_list<int> codes) { script.insert(script.end(), codes); }

void type(std::string_view text) {
    for (char c : text) script.push_back(static_cast<unsigned char>(c));
}

const std::vector<keyread> &reads() { return log; }
std::size_t keysleft() { return script.size(); }
int presents() { return presentcount; }
int ends() { return endcount; }
int starts() { return startcount; }

screen snapshot() {
    screen s;
    for (int row = 0; row < console::screenrows; ++row)
        for (int column = 0; column < console::screencolumns; ++column)
            s[row * console::screencolumns + column] = console::cellat(column, row);
    return s;
}

std::string text(const screen &s, int row, int from, int length) {
    std::string out;
    for (int column = from; column < from + length && column < console::screencolumns; ++column)
        out += static_cast<char>(s[row * console::screencolumns + column].ch);
    return out;
}

std::string text(int row, int from, int length) { return text(snapshot(), row, from, length); }

}  // namespace fake
