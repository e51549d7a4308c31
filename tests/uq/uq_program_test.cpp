// The player's path: the real program on a synthetic re-release installation with its streams
// folder and effect files, its default switches and autosave, SDL's disk audio driver; the
// title's stream is read back from the driver's output file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/campaign_data.h"
#include "fixtures/installation.h"
#include "fixtures/run_program.h"
#include "fixtures/stream_data.h"
#include "fixtures/temp_dir.h"

namespace {

// A sample of the fixture's stream as the mixer plays it at the music volume of setting 20
// (level 64,000): 64000 x 32767 / 65535 = 31,999, then amplitude x 31,999 >> 16.
int Heard(int amplitude) { return (amplitude * 31999) >> 16; }

// The frames of the output as runs of the title stream's chunks (-1 for anything else).
std::vector<std::pair<int, int>> TitleRuns(const std::string& bytes) {
  std::vector<std::pair<int, int>> runs;
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    int16_t left;
    std::memcpy(&left, bytes.data() + at, 2);
    if (left == 0) continue;
    int chunk = -1;
    for (int k = 0; k < 4; ++k) {
      const int level = Heard(zv_fixtures::FixtureStreamAmplitude(0, k));
      if (left == level || left == -level - 1) chunk = k;
    }
    if (!runs.empty() && runs.back().first == chunk) {
      ++runs.back().second;
    } else {
      runs.push_back({chunk, 1});
    }
  }
  return runs;
}

// The title's music plays on while the new campaign asks whether to overwrite an autosave of
// an earlier game, which waits for the player's key.
TEST(UqProgram, TheTitlesStreamReachesTheDiskDriversOutput) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteInstallation(dir, "zv", zv_fixtures::Edition::kReRelease);
  ASSERT_TRUE(std::filesystem::exists(root + "/STREAMS/preflite.str"));
  std::string save = zv_fixtures::AsString(zv_fixtures::EmptySaveFile());
  save.replace(7 * 828, 828, zv_fixtures::AsString(zv_fixtures::SaveSlotInUse("autosave", 1, 0, 0, "EARLIER")));
  dir.WriteFile("zv/GAMEDAT/SAVEGAME.WLD", save);
  const std::string output = home.Join("audio.raw");
  std::vector<std::pair<int, int>> runs;
  // "preflite.str" plays its chunks 0, 1, 2 and again 0, each whole, one after the other.
  const auto heard = [&] {
    if (!std::filesystem::exists(output)) return false;
    runs = TitleRuns(zv_fixtures::ReadWholeFile(output));
    for (size_t i = 0; i + 3 < runs.size(); ++i) {
      if (runs[i].first == 0 && runs[i + 1] == std::pair<int, int>{1, 2205} &&
          runs[i + 2] == std::pair<int, int>{2, 2205} && runs[i + 3].first == 0) {
        return true;
      }
    }
    return false;
  };
  const zv_fixtures::ProgramRun run = zv_fixtures::RunProgramToDiskAudio(root, home.path(), output, heard);
  std::string seen;
  for (const auto& [chunk, frames] : runs) seen += std::to_string(chunk) + "x" + std::to_string(frames) + " ";
  EXPECT_TRUE(run.reached) << seen << "; " << run.err;
  EXPECT_EQ(run.status, 0) << "the quit request ends the game normally";
  EXPECT_EQ(zv_fixtures::OwnErrorLines(run.err), "") << "nothing is said but SDL's notices";
}

}  // namespace
