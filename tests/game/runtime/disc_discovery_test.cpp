// The STREAMS folder beside GAMEDAT or inside the current folder, and the bound on its path.
#include "game/runtime/disc_discovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "fixtures/temp_dir.h"

namespace {

TEST(DiscDiscovery, StreamsFolderFromTheCurrentFolder) {
  zv_fixtures::TempDir temp;
  temp.MakeDir("game/GAMEDAT");
  temp.MakeDir("game/STREAMS");
  temp.MakeDir("other/GameDat/Streams");
  struct Case {
    const char* folder;
    const char* suffix;  // nullptr: not found
  };
  const Case cases[] = {
      {"game/GAMEDAT", "/game/GAMEDAT\\..\\streams\\"},
      {"game", "/game\\streams\\"},
      // Only "gamedat" and "GAMEDAT" count as the data folder: GameDat holds its own.
      {"other/GameDat", "/other/GameDat\\streams\\"},
      {"other", nullptr},
  };
  for (const Case& c : cases) {
    zv_fixtures::ScopedCurrentDir cwd(temp.Join(c.folder));
    const char* found = LocateStreamsDirOnDisc();
    if (c.suffix == nullptr) {
      EXPECT_EQ(found, nullptr) << c.folder;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.folder;
    const std::string path = found;
    EXPECT_EQ(path.substr(path.size() - std::string(c.suffix).size()), c.suffix) << c.folder;
    // Trying the candidate leaves the current folder as it was.
    char current[4096];
    ASSERT_NE(getcwd(current, sizeof current), nullptr);
    EXPECT_EQ(std::string(current), temp.Join(c.folder));
  }
  EXPECT_EQ(FindCdRomDriveByVolumeLabel("<anydisc>", "\\zv1\\streams\\"), 0);
}

TEST(DiscDiscovery, DeepFoldersAreBoundedNotCut) {
  zv_fixtures::TempDir temp;
  // A current folder of about 300 characters, past the 255 the game allowed.
  std::string deep = "GAMEDAT";
  while (temp.Join(deep).size() < 300) deep = "d123456789/" + deep;
  temp.MakeDir(deep);
  temp.MakeDir(deep.substr(0, deep.size() - 7) + "streams");
  zv_fixtures::ScopedCurrentDir cwd(temp.Join(deep));
  const char* found = LocateStreamsDirOnDisc();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found), temp.Join(deep) + "\\..\\streams\\");

}

}  // namespace
