// Cost of resolving a game file name case-insensitively, against a plain stat of the same file.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "port/paths.h"

namespace {

// An installation-like tree: GameDat with 200 files, the one asked for among them; removed when
// the program ends.
struct Tree {
  std::string root;
  Tree() : root((std::filesystem::temp_directory_path() / "zv-bench-XXXXXX").string()) {
    if (mkdtemp(root.data()) == nullptr) std::abort();
    std::filesystem::create_directories(root + "/GameDat");
    for (int i = 0; i < 200; ++i) std::ofstream(root + "/GameDat/File" + std::to_string(i) + ".Dat");
    std::ofstream(root + "/GameDat/Module.000");
  }
  ~Tree() { std::filesystem::remove_all(root); }
};

const std::string& TreeRoot() {
  static const Tree tree;
  return tree.root;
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
