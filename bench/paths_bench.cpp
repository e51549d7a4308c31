// Cost of resolving a game file name case-insensitively, against a plain stat of the same file.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <string>

#include "fixtures/temp_dir.h"
#include "port/paths.h"

namespace {

// An installation-like tree: GameDat with 200 files, the one asked for among them; removed when
// the program ends.
const std::string& TreeRoot() {
  static const zv_fixtures::TempDir tree;
  static const bool built = [] {
    for (int i = 0; i < 200; ++i) tree.WriteFile("GameDat/File" + std::to_string(i) + ".Dat", "");
    tree.WriteFile("GameDat/Module.000", "");
    return true;
  }();
  static_cast<void>(built);
  return tree.path();
}

void BM_ResolveMixedCase(benchmark::State& state) {
  const std::string& root = TreeRoot();
  const std::string asked = root + "/GAMEDAT/MODULE.000";
  char result[kSdlPathSize];
  for (auto _ : state) {
    benchmark::DoNotOptimize(SdlResolvePath(asked.c_str(), result, sizeof result));
  }
}
BENCHMARK(BM_ResolveMixedCase);

void BM_StatExactName(benchmark::State& state) {
  const std::string& root = TreeRoot();
  const std::string exact = root + "/GameDat/Module.000";
  struct stat info;
  for (auto _ : state) benchmark::DoNotOptimize(stat(exact.c_str(), &info));
}
BENCHMARK(BM_StatExactName);

}  // namespace
