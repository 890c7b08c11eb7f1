// Runs steamcalc for a 100,000-row saturation table in csv, written to
// /dev/null, and reports rows per second. The program and this benchmark are
// held to one core.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char **environ;

namespace {

// 1 kPa to 20000.8 kPa in steps of 0.2 kPa: 100,000 rows.
constexpr double rows = 100000;
const char *const tableargs[] = {STEAMCALC,  "table", "--pressure", "1:20000.8:0.2",
                                 "--format", "csv",   nullptr};

// Runs the table with standard output on fd; true when it exits with 0.
bool runtable(int fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, STEAMCALC, &actions, nullptr, const_cast<char **>(tableargs), environ) ==
        0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0;
}

// The number of lines the table writes: a header and one per row.
long countlines() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    const bool started = posix_spawn(&pid, STEAMCALC, &actions, nullptr,
                                     const_cast<char **>(tableargs), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    long lines = 0;
    char buf[1 << 16];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        for (ssize_t i = 0; i < n; ++i) lines += buf[i] == '\n';
    close(fds[0]);
    if (started) waitpid(pid, nullptr, 0);
    return started ? lines : -1;
}

void BM_SaturationTableCsv(benchmark::State &state) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);  // inherited by the program
    if (countlines() != static_cast<long>(rows) + 1) {
        state.SkipWithError("the table does not have 100,000 rows");
        return;
    }
    const int devnull = open("/dev/null", O_WRONLY);
    for (auto _ : state)
        if (!runtable(devnull)) {
            state.SkipWithError("steamcalc failed");
            break;
        }
    close(devnull);
    state.counters["rows_per_second"] = benchmark::Counter(
        rows * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaturationTableCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
