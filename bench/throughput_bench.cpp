// Headless throughput of the two tools that play many shots: the autoplay demo (every shipped level
// from the start of the game, through the real input path) and `carom level replay` of every
// stored solution, side by side in one run. Each is the real binary in a child process, measured
// in shots per second of its own CPU time (user + system), which is what "shots per second per
// core" means. Both must win every level, and every iteration must fire the same shots as the
// first: the figure is only a figure of the same work. Beside it: the share of the CPU time that
// Bullet's own steps take, and the shots per second that Bullet alone would allow.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Binary() { return fs::read_symlink("/proc/self/exe").parent_path() / "carom"; }

int ShippedLevelCount() {
    int n = 0;
    for (auto& e : fs::directory_iterator(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level"))
        if (e.path().extension() == ".json") ++n;
    return n;
}

double ChildrenCpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(ru.ru_utime) + s(ru.ru_stime);
}

// What a run printed: levels won, the shots they took, and whether anything was lost.
struct Played {
    int won = 0;
    int shots = 0;
    bool lost = false;
    int exitCode = -1;
    bool operator==(const Played&) const = default;
};

// Runs `command`, reading "...: won in N shots" lines; `cpu` gets the child's CPU seconds. With
// `physicsCpu`, the run also times its physics steps (--physics-time) and that figure is read.
Played Run(const std::string& command, double& cpu, double* physicsCpu = nullptr) {
    Played p;
    const double before = ChildrenCpuSeconds();
    FILE* out = popen((physicsCpu ? command + " --physics-time 2>&1" : command + " 2>/dev/null").c_str(), "r");
    if (!out) return p;
    std::string text;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    int status = pclose(out);
    cpu = ChildrenCpuSeconds() - before;
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (auto at = line.find(": won in "); at != std::string::npos) {
            ++p.won;
            p.shots += std::stoi(line.substr(at + 9));
        }
        if (line.find(": lost") != std::string::npos) p.lost = true;
        constexpr const char* kPhysics = "carom: physics: ";
        if (physicsCpu && line.rfind(kPhysics, 0) == 0)
            if (auto at = line.find(" steps, "); at != std::string::npos) *physicsCpu = std::stod(line.substr(at + 8));
    }
    return p;
}

void Throughput(benchmark::State& state, const std::string& command, int levels) {
    Played first;
    double cpu = 0.0;
    int shots = 0;
    for (auto _ : state) {
        double c = 0.0;
        Played p = Run(command, c);
        if (p.won != levels || p.lost || p.exitCode != 0) {
            state.SkipWithError(("did not win every level: " + std::to_string(p.won) + " of " + std::to_string(levels) +
                                 " won, exit " + std::to_string(p.exitCode) + ": " + command)
                                    .c_str());
            return;
        }
        if (first.won == 0) first = p;
        if (!(p == first)) {
            state.SkipWithError("a run fired other shots than the first one");
            return;
        }
        cpu += c;
        shots += p.shots;
    }
    state.counters["levels"] = levels;
    state.counters["shots/run"] = first.shots;
    state.counters["shots/cpu-s"] = cpu > 0.0 ? shots / cpu : 0.0;
    // The ceiling the physics alone sets: one more run of the same shots timing its Bullet steps
    // (outside the timed loop, since timing every step costs a system call or two). Its share is
    // of that run's own CPU time.
    double timedCpu = 0.0, physicsCpu = -1.0;
    Played timed = Run(command, timedCpu, &physicsCpu);
    if (!(timed == first) || physicsCpu <= 0.0) {
        state.SkipWithError("the run timing its physics fired other shots or printed no physics time");
        return;
    }
    state.counters["physics-share"] = physicsCpu / timedCpu;
    state.counters["physics-bound shots/cpu-s"] = first.shots / physicsCpu;
}

void Autoplay(benchmark::State& state, int levels) {
    const fs::path save = fs::temp_directory_path() / ("carom-bench-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(save);
    Throughput(state,
               Binary().string() + " --autoplay --headless --levels " + std::to_string(levels) + " --save-dir " + save.string(),
               levels);
    fs::remove_all(save);
}

// The first 30 levels (six groups, three of them with a diamond level) and every shipped level.
void BM_AutoplayThirtyLevelsHeadless(benchmark::State& state) { Autoplay(state, 30); }
BENCHMARK(BM_AutoplayThirtyLevelsHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutoplayEveryLevelHeadless(benchmark::State& state) { Autoplay(state, ShippedLevelCount()); }
BENCHMARK(BM_AutoplayEveryLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplayEverySolution(benchmark::State& state) {
    Throughput(state,
               Binary().string() + " --data " + CAROM_SOURCE_DATA_DIR + " level replay " + CAROM_SOURCE_DATA_DIR + "/Solutions",
               ShippedLevelCount());
}
BENCHMARK(BM_ReplayEverySolution)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
