// The game's windowed start and resident memory against a bare SDL2 + OpenGL ES 3
// program (flatface_bare_window) run beside it: both are started as child processes
// under the same display, one after the other, so that the two figures share the
// machine's state. Needs a display (Xvfb is fine); skipped without one.
//   BM_ColdStartWindowed: from starting the process to its first swap (the game's
//     first frame is its main menu). Time = the game's; counters floor_ms, ratio.
//   BM_WindowedMemory/menu|match: the largest resident size seen while each runs
//     (the menu for 600 frames; an autoplayed BigCity match for 1200), and the floor's.
// scripts/bench.sh holds them to 1.5 times and to 60 MB over the floor.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ChildRun {
    bool ok = false;
    double firstSwapMs = -1;  ///< from the spawn to the child's first swap
    long peakKb = 0;          ///< the largest VmRSS seen
    int exitCode = -1;
    std::string error;
};

long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

long long SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Starts `args` with its standard output on a pipe, samples its resident size every
/// 10 ms and reads its "first swap at N us" line until it exits.
ChildRun Run(const std::vector<std::string>& args) {
    ChildRun r;
    int fds[2];
    if (pipe(fds) != 0) {
        r.error = "no pipe";
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const long long start = SteadyMicros();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        r.error = "cannot start " + args[0] + ": " + std::strerror(spawned);
        return r;
    }
    const std::regex stamp("first swap at (\\d+) us");
    std::string pending;
    bool open = true;
    int status = 0;
    for (;;) {
        r.peakKb = std::max(r.peakKb, ResidentKb(pid));
        if (open) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buf[4096];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0) open = false;
                else pending.append(buf, size_t(n));
                size_t nl;
                while ((nl = pending.find('\n')) != std::string::npos) {
                    std::smatch m;
                    const std::string line = pending.substr(0, nl);
                    if (r.firstSwapMs < 0 && std::regex_search(line, m, stamp))
                        r.firstSwapMs = double(std::stoll(m[1]) - start) / 1000.0;
                    pending.erase(0, nl + 1);
                }
            }
        } else {
            usleep(10000);
        }
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
    }
    close(fds[0]);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.ok = r.exitCode == 0;
    if (!r.ok) r.error = args[0] + " ended with code " + std::to_string(r.exitCode);
    else if (r.firstSwapMs < 0) r.error = args[0] + " never said when it first swapped";
    r.ok = r.ok && r.firstSwapMs >= 0;
    return r;
}

bool HaveDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        setenv("LP_NUM_THREADS", "2", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        return true;
    }
    state.SkipWithError("no DISPLAY: drawing benchmarks need a display");
    return false;
}

std::string FloorProgram() { return std::string(FLATFACE_BINARY_DIR) + "/flatface_bare_window"; }

/// The game with a data folder of its own that starts empty (a first start).
std::vector<std::string> Game(const std::string& dataDir, int frames, bool match) {
    std::filesystem::remove_all(dataDir);
    std::vector<std::string> a = {std::string(FLATFACE_BINARY_DIR) + "/flatface", "--window", "1280x720",
                                  "--seed", "1", "--frames", std::to_string(frames), "--data-dir", dataDir};
    if (match) a.insert(a.end(), {"--map", "BigCity", "--side", "Human", "--autoplay"});
    return a;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

std::string ScratchDir(const char* what) {
    return (std::filesystem::temp_directory_path() / ("flatface-bench-" + std::string(what) + "-" +
                                                        std::to_string(getpid())))
        .string();
}

}  // namespace

static void BM_ColdStartWindowed(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const std::string data = ScratchDir("start");
    std::vector<double> floor, game;
    for (auto _ : state) {
        const ChildRun f = Run({FloorProgram(), "1"});
        const ChildRun g = Run(Game(data, 1, false));
        if (!f.ok || !g.ok) {
            state.SkipWithError((f.ok ? g.error : f.error).c_str());
            break;
        }
        floor.push_back(f.firstSwapMs);
        game.push_back(g.firstSwapMs);
        state.SetIterationTime(g.firstSwapMs / 1000.0);
    }
    std::filesystem::remove_all(data);
    if (game.empty()) return;
    state.counters["floor_ms"] = Median(floor);
    state.counters["game_ms"] = Median(game);
    state.counters["ratio"] = Median(game) / std::max(1e-6, Median(floor));
}
BENCHMARK(BM_ColdStartWindowed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

static void BM_WindowedMemory(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const bool match = state.range(0) == 1;
    const std::string data = ScratchDir("memory");
    long floorKb = 0, gameKb = 0;
    for (auto _ : state) {
        const ChildRun f = Run({FloorProgram(), "300"});
        const ChildRun g = Run(Game(data, match ? 1200 : 600, match));
        if (!f.ok || !g.ok) {
            state.SkipWithError((f.ok ? g.error : f.error).c_str());
            break;
        }
        floorKb = f.peakKb;
        gameKb = g.peakKb;
        state.SetIterationTime(1.0);
    }
    std::filesystem::remove_all(data);
    if (!gameKb) return;
    state.counters["floor_MB"] = double(floorKb) / 1024.0;
    state.counters["game_MB"] = double(gameKb) / 1024.0;
    state.counters["over_floor_MB"] = double(gameKb - floorKb) / 1024.0;
}
BENCHMARK(BM_WindowedMemory)->ArgName("match")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Repetitions(1);
