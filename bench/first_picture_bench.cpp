// Exec to the first picture on an X server of its own (Xvfb, whose OpenGL is Mesa's software
// rasteriser): the real program on a synthetic installation of the DOS game and of the remake,
// each launched right after its floor, a minimal SDL window on SDL's software renderer
// (first_picture_floor), so that both meet the same machine; with each one's resident memory at
// that moment. The first picture is the first thing a program draws into its window: the centre
// of the screen leaving the root window's colour, which a window shows until it is drawn into.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "first_picture/x_watch.h"
#include "fixtures/installation.h"
#include "fixtures/nrv_installation.h"
#include "fixtures/temp_dir.h"
#include "fixtures/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kRootColour = 0xFF00FF;
constexpr auto kLongestStart = std::chrono::seconds(30);

struct Launch {
  double ms = 0;     // exec to the first picture
  double rssMb = 0;  // resident memory then
  bool shown = false;
};

// Resident memory of a process in MB (VmRSS of its status), 0 when unreadable.
double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

// Runs program with arguments in workingDir until its first picture; stopped there (so that
// its memory is read as it was), then killed.
Launch LaunchUntilFirstPicture(zv_bench::XWatch& watch, const std::string& display,
                               const std::vector<std::string>& command,
                               const std::string& workingDir,
                               const std::map<std::string, std::string>& environment) {
  Launch launch;
  watch.PaintRoot(kRootColour);
  // The last run's window may still be going away.
  for (const Clock::time_point until = Clock::now() + kLongestStart;
       watch.CentrePixel() != kRootColour && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(workingDir.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return launch;
  while (Clock::now() - start < kLongestStart) {
    if (watch.CentrePixel() != kRootColour) {
      const Clock::time_point shown = Clock::now();
      kill(pid, SIGSTOP);
      launch.ms = std::chrono::duration<double, std::milli>(shown - start).count();
      launch.rssMb = ResidentMb(pid);
      launch.shown = true;
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return launch;  // ended without a picture
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return launch;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

enum class Program { kDosGame, kRemake };

void BM_ExecToFirstPicture(benchmark::State& state, Program program) {
  const std::string xvfb = zv_fixtures::FindXvfb();
  if (xvfb.empty()) {
    state.SkipWithError("Xvfb is missing (the package xvfb)");
    return;
  }
  zv_fixtures::XServer server(xvfb);
  zv_bench::XWatch watch(server.display());
  if (server.display().empty() || !watch.open()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  zv_fixtures::TempDir data;
  zv_fixtures::TempDir home;
  const std::string root =
      program == Program::kDosGame
          ? zv_fixtures::WriteInstallation(data, "zv", zv_fixtures::Edition::kDos)
          : zv_fixtures::WriteRemakeInstallation(data, "Nyrovane");
  const std::map<std::string, std::string> environment = {
      {"HOME", home.path()},
      {"XDG_DATA_HOME", home.Join("data")},
      {"XDG_CONFIG_HOME", home.Join("config")},
      {"XDG_CACHE_HOME", home.Join("cache")},
      {"SDL_AUDIODRIVER", "dummy"}};
  // Another build of the program may be measured beside this one's floor.
  const char* other = std::getenv("ZV_FIRST_PICTURE_PROGRAM");
  const std::string measured = other != nullptr && *other != '\0' ? other : ZV_PROGRAM;
  std::vector<double> ms, floorMs, rss, floorRss;
  for (auto _ : state) {
    const Launch floor = LaunchUntilFirstPicture(watch, server.display(), {ZV_FLOOR_PROGRAM},
                                                 home.path(), environment);
    const Launch run = LaunchUntilFirstPicture(watch, server.display(),
                                               {measured, "--autosave"}, root, environment);
    if (!floor.shown || !run.shown) {
      state.SkipWithError(!floor.shown ? "the floor showed no picture"
                                       : "the program showed no picture");
      return;
    }
    state.SetIterationTime(run.ms / 1000.0);
    ms.push_back(run.ms);
    floorMs.push_back(floor.ms);
    rss.push_back(run.rssMb);
    floorRss.push_back(floor.rssMb);
  }
  // Medians of the rounds, each figure beside the floor's of the same rounds.
  state.counters["ms"] = Median(ms);
  state.counters["floor_ms"] = Median(floorMs);
  state.counters["x_floor"] = Median(ms) / Median(floorMs);
  state.counters["rss_mb"] = Median(rss);
  state.counters["floor_rss_mb"] = Median(floorRss);
  state.counters["rss_x_floor"] = Median(rss) / Median(floorRss);
}
BENCHMARK_CAPTURE(BM_ExecToFirstPicture, dos_game, Program::kDosGame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_ExecToFirstPicture, remake, Program::kRemake)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
