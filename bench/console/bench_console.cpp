// What the console sends to its terminal: runs the program on a
// pseudo-terminal of 80x25 cells and counts the bytes that arrive on the
// master side for the first screen, one echoed digit, one results screen, the
// return to a fresh entry and one F1 switch; and times the start, from the
// fork to the last byte of the first screen.
//
//   bench_console [path of steamtable] [runs of the start timing]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using clock_type = std::chrono::steady_clock;

// Output counts as finished once the terminal has been quiet this long, ms.
constexpr int quietms = 150;
// Longest wait for any output at all, ms.
constexpr int firstbytems = 10000;

struct child {
    pid_t pid = -1;
    int master = -1;
    clock_type::time_point started;
};

struct burst {
    size_t bytes = 0;
    clock_type::time_point last;  // arrival of the last byte
};

child spawn(const char *program, const char *term) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    child c;
    c.started = clock_type::now();
    c.pid = forkpty(&c.master, nullptr, nullptr, &size);
    if (c.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (c.pid == 0) {
        setenv("TERM", term, 1);
        setenv("LC_CTYPE", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("ESCDELAY");
        execl(program, program, static_cast<char *>(nullptr));
        std::perror(program);
        _exit(127);
    }
    return c;
}

// Reads what the program sends until it has been quiet for quietms.
burst collect(const child &c) {
    burst b;
    b.last = clock_type::now();
    char buffer[4096];
    for (;;) {
        struct pollfd p = {c.master, POLLIN, 0};
        int r = poll(&p, 1, b.bytes == 0 ? firstbytems : quietms);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        ssize_t n = read(c.master, buffer, sizeof buffer);
        if (n <= 0) break;  // the program has ended
        b.bytes += static_cast<size_t>(n);
        b.last = clock_type::now();
    }
    return b;
}

void type(const child &c, const char *keys) {
    size_t length = std::strlen(keys);
    if (write(c.master, keys, length) != static_cast<ssize_t>(length)) {
        std::perror("write to the terminal");
        std::exit(1);
    }
}

int finish(child &c) {
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double ms(clock_type::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct goal {
    const char *what;
    size_t bytes;
    size_t most;  // 0: no goal
};

void bytesfor(const char *program, const char *term) {
    child c = spawn(program, term);
    std::vector<goal> rows;
    rows.push_back({"first screen", collect(c).bytes, 4096});
    type(c, "1");
    rows.push_back({"echoed digit", collect(c).bytes, 32});
    type(c, "00");
    collect(c);
    type(c, "\r");
    rows.push_back({"results screen (Enter after 100)", collect(c).bytes, 1536});
    type(c, "\r");
    rows.push_back({"back to a fresh entry (Enter at the wait)", collect(c).bytes, 0});
    type(c, "\033OP");
    rows.push_back({"F1 switch", collect(c).bytes, 0});
    type(c, "0\r");
    rows.push_back({"end (entry 0)", collect(c).bytes, 0});
    int status = finish(c);

    std::printf("Bytes sent to a %s terminal of 80x25 (exit status %d):\n", term, status);
    for (const goal &g : rows) {
        if (g.most != 0)
            std::printf("  %-42s %6zu  (goal <= %zu: %s)\n", g.what, g.bytes, g.most,
                        g.bytes <= g.most ? "met" : "MISSED");
        else
            std::printf("  %-42s %6zu\n", g.what, g.bytes);
    }
}

void starttime(const char *program, const char *term, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        child c = spawn(program, term);
        burst b = collect(c);
        times.push_back(ms(b.last - c.started));
        kill(c.pid, SIGTERM);
        finish(c);
    }
    std::sort(times.begin(), times.end());
    std::printf("Start to first screen on %s, %d runs: min %.2f ms, median %.2f ms, max %.2f ms "
                "(goal <= 30 ms: %s)\n",
                term, runs, times.front(), times[times.size() / 2], times.back(),
                times[times.size() / 2] <= 30 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char **argv) {
    const char *program = argc > 1 ? argv[1] : STEAMTABLE_PATH;
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    for (const char *term : {"xterm-256color", "screen"}) bytesfor(program, term);
    starttime(program, "xterm-256color", runs);
    return 0;
}
