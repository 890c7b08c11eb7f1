// The steam table console on the terminal it is started in. Exit status: 0
// after an entry of 0, 1 after a refused entry or when the keyboard is gone,
// 2 when there is no usable terminal, 128 + the signal number after SIGINT,
// SIGTERM or SIGHUP.
#include "console.h"

int main() { return console::steamtable(); }
