// The game's music requests: the stream tables, the requests that are not restarted, and the
// volume settings in the registry emulation file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixtures/temp_dir.h"
#include "game/campaign/game_entry.h"
#include "game/music/music_scripts.h"
#include "port/preference_folder.h"

namespace {

// Checks the lookups from request number to stream set and trigger tag, the globals that a
// processed request changes, and the volume settings' round trip through their file. The request
// test depends on the order of its calls, since each one starts from the track and stream set the
// last one left, and it resets that state at both ends. The volume test redirects the preference
// folder into a temporary directory before asking for it, so the load and save calls work on a
// file the test can replace and read.
TEST(MusicScripts, RequestsChooseTheirStreamFileAndTrigger) {
  struct Case {
    int32_t request;
    int32_t set;
    int32_t tag;
  };
  // A set of -1 means that no stream belongs to the request, as for 19 and 41. A tag of -1 beside
  // a valid set, as for 23, 27 and 28, means a stream without a trigger.
  const Case cases[] = {
      {0, 2, 5},   {3, 2, 8},   {12, 2, 10}, {18, 2, 2},  {19, -1, -1}, {20, 0, 1},  {23, 0, -1},
      {26, 0, 7},  {27, 2, -1}, {28, 1, -1}, {29, 1, 0},  {30, 0, 0},   {31, 2, 19}, {32, 2, 20},
      {33, 1, 2},  {35, 0, 2},  {36, 1, 3},  {40, 1, 6},  {41, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectFlightMusicTrack(c.request), c.set) << "request " << c.request;
    EXPECT_EQ(MapMusicTrackToStreamerCommand(c.request), c.tag) << "request " << c.request;
  }
}

TEST(MusicScripts, KeptRequestsAreNotRestartedAndOthersAre) {
  ResetMusicScripts();
  nMusicPlaybackMode = 4;
  EXPECT_EQ(ProcessMusicScriptCommand(-1, kMusicQueueStart), 0);
  EXPECT_EQ(ProcessMusicScriptCommand(25, kMusicQueueStart), 1);
  EXPECT_EQ(nCurrentMusicTrack, 25);
  nCurrentMusicTrack = 25;
  EXPECT_EQ(ProcessMusicScriptCommand(25, kMusicQueueStart), 1);
  EXPECT_EQ(nCurrentMusicTrack, 25);
  ProcessMusicScriptCommand(24, kMusicQueueStart);
  ProcessMusicScriptCommand(24, kMusicQueueStart);
  EXPECT_EQ(nCurrentMusicTrack, 24);
  EXPECT_EQ(nMusicStreamSet, 0) << "24 opens \"preflite.str\"";
  // Mended: 19 closed the stream but kept its set, so 24 would not have opened it again.
  ProcessMusicScriptCommand(19, kMusicQueueStart);
  EXPECT_EQ(nMusicStreamSet, -1) << "19 closes the stream and forgets its set";
  ProcessMusicScriptCommand(24, kMusicQueueStart);
  EXPECT_EQ(nMusicStreamSet, 0);
  // Stopping clears the current track to -1 whatever request number comes with it.
  ProcessMusicScriptCommand(5, kMusicQueueStop);
  EXPECT_EQ(nCurrentMusicTrack, -1);

  // With music off, spacetrack hands nothing on.
  nMusicPlaybackMode = 3;
  // The call still returns 1 with music off, so the result doesn't tell whether anything was
  // played; the track staying at -1 does.
  EXPECT_EQ(spacetrack(7, kMusicQueueBreak, 0), 1);
  EXPECT_EQ(nCurrentMusicTrack, -1);
  EXPECT_EQ(GetMusicMode(), 0);
  nMusicPlaybackMode = 4;
  EXPECT_EQ(GetMusicMode(), 1);
  ResetMusicScripts();
}

TEST(VolumeSettings, MissingValuesAreWrittenBackAsTwenty) {
  zv_fixtures::TempDir home;
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  char folder[4096];
  ASSERT_TRUE(SdlGetPreferenceFolder(folder, sizeof folder));
  const std::string file = std::string(folder) + "zv1-modern.cfg";
  struct Case {
    const char* text;  // null: no file
    int32_t music;
    int32_t sfx;
    const char* written;
  };
  const Case cases[] = {
      {nullptr, 20, 20, "MusicVolume=20\nSFXVolume=20\nCheater=0\n"},
      {"MusicVolume=6\nSFXVolume=14\nCheater=1\n", 6, 14, "MusicVolume=6\nSFXVolume=14\nCheater=1\n"},
      // A file that does not parse holds no value: both become 20 and are written back.
      {"MusicVolume=6\n", 20, 20, "MusicVolume=20\nSFXVolume=20\nCheater=0\n"},
  };
  for (const Case& c : cases) {
    // Each load writes the file back, so the previous case's output must go before the case that
    // expects none.
    std::remove(file.c_str());
    // WriteFile takes a name relative to the temporary directory, so that path and its slash are
    // cut from the front.
    if (c.text != nullptr) home.WriteFile(file.substr(home.path().size() + 1), c.text);
    // No case expects -5, so a load that left a setting untouched would show.
    nMusicVolumeSetting = -5;
    nSfxVolumeSetting = -5;
    LoadVolumeSettingsFromRegistry();
    EXPECT_EQ(nMusicVolumeSetting, c.music) << (c.text ? c.text : "no file");
    EXPECT_EQ(nSfxVolumeSetting, c.sfx) << (c.text ? c.text : "no file");
    EXPECT_EQ(zv_fixtures::ReadWholeFile(file), c.written) << (c.text ? c.text : "no file");
  }
  nMusicVolumeSetting = 8;
  nSfxVolumeSetting = 0;
  SaveVolumeSettingsToRegistry();
  EXPECT_EQ(zv_fixtures::ReadWholeFile(file), "MusicVolume=8\nSFXVolume=0\nCheater=0\n");
  // Both settings are moved away from the saved values, so the 8 and 0 below can only come from
  // the file. The 0 also shows that a saved silence isn't taken for a missing value.
  nMusicVolumeSetting = 20;
  nSfxVolumeSetting = 20;
  LoadVolumeSettingsFromRegistry();
  EXPECT_EQ(nMusicVolumeSetting, 8);
  EXPECT_EQ(nSfxVolumeSetting, 0);
  // The settings are globals that outlive this test, so both are left at 20.
  nMusicVolumeSetting = 20;
  nSfxVolumeSetting = 20;
}

}  // namespace
