// Cost of resolving a game file name case-insensitively, against its floor, a plain stat of the
// name it resolves to: asked by its full path, from the installation folder and from GAMEDAT (the
// game's own current folder). Each reports vs_stat, its time as a multiple of that stat's, taken
// in the same run just before, and vs_folder_stats, its time as a multiple of one stat of each
// folder on the path.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "port/paths.h"

namespace {

// An installation-like tree: GameDat with 200 files, the one asked for among them; removed when
// the program ends. Its folders are left to settle first, as an installation's have, so that the
// resolver keeps their listings.
const std::string& TreeRoot() {
  static const zv_fixtures::TempDir tree;
  static const bool built = [] {
    for (int i = 0; i < 200; ++i) tree.WriteFile("GameDat/File" + std::to_string(i) + ".Dat", "");
    tree.WriteFile("GameDat/Module.000", "");
    zv_fixtures::WaitUntilFoldersSettle({tree.path(), tree.Join("GameDat")});
    return true;
  }();
  static_cast<void>(built);
  return tree.path();
}

// One stat of each name, in nanoseconds, from many rounds.
double StatNanoseconds(const std::vector<std::string>& names) {
  constexpr int kRounds = 5000;
  struct stat info;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    for (const std::string& name : names) benchmark::DoNotOptimize(stat(name.c_str(), &info));
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

// The folders of a resolved path, each of which a lookup looks into.
std::vector<std::string> FoldersOf(const std::string& resolved) {
  // A relative path's first folder, ".", ends at its first slash.
  std::vector<std::string> folders;
  if (resolved[0] == '/') folders.push_back("/");
  for (size_t slash = resolved.find('/', 1); slash != std::string::npos;
       slash = resolved.find('/', slash + 1)) {
    folders.push_back(resolved.substr(0, slash));
  }
  return folders;
}

// Resolves asked over and over (its folders' listings kept after the first time) and reports
// the time beside a stat of resolved (vs_stat) and beside a stat of each folder on its path
// (vs_folder_stats), which the resolver makes to see that the listings it keeps still hold.
void ResolveRepeatedly(benchmark::State& state, const std::string& asked, const std::string& resolved) {
  char result[kSdlPathSize];
  if (!SdlResolvePath(asked.c_str(), result, sizeof result) || resolved != result) {
    state.SkipWithError(("resolved to " + std::string(result)).c_str());
    return;
  }
  const double floor = StatNanoseconds({resolved});
  const double folderStats = StatNanoseconds(FoldersOf(resolved));
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(SdlResolvePath(asked.c_str(), result, sizeof result));
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  const double each = spent.count() / static_cast<double>(state.iterations());
  state.counters["vs_stat"] = each / floor;
  state.counters["vs_folder_stats"] = each / folderStats;
}

void BM_ResolveMixedCase(benchmark::State& state) {
  const std::string& root = TreeRoot();
  ResolveRepeatedly(state, root + "/GAMEDAT/MODULE.000", root + "/GameDat/Module.000");
}
BENCHMARK(BM_ResolveMixedCase);

void BM_StatExactName(benchmark::State& state) {
  const std::string& root = TreeRoot();
  const std::string exact = root + "/GameDat/Module.000";
  struct stat info;
  for (auto _ : state) benchmark::DoNotOptimize(stat(exact.c_str(), &info));
}
BENCHMARK(BM_StatExactName);

void BM_ResolveFromInstallation(benchmark::State& state) {
  zv_fixtures::ScopedCurrentDir inside(TreeRoot());
  ResolveRepeatedly(state, "GAMEDAT/MODULE.000", "./GameDat/Module.000");
}
BENCHMARK(BM_ResolveFromInstallation);

void BM_ResolveInGameDat(benchmark::State& state) {
  zv_fixtures::ScopedCurrentDir inside(TreeRoot() + "/GameDat");
  ResolveRepeatedly(state, "MODULE.000", "./Module.000");
}
BENCHMARK(BM_ResolveInGameDat);

}  // namespace
