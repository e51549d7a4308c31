// Edition tests on fixture installations of each edition, the expansions' presence and the
// remake's resource probe.
#include "port/editions/data_editions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/installation.h"
#include "fixtures/packet_builder.h"
#include "fixtures/temp_dir.h"
#include "game/runtime/data_file.h"
#include "game/runtime/install_table.h"
#include "remake/campaign/nrv_entry.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::Edition;

// The edition probes keep what they find between calls and look for game files from the current
// folder. Each test therefore starts with that state cleared and moves into an installation
// written below temp_. The install table is shared in the same way, so TearDown releases it, or a
// later test could find an expansion left by an earlier one.
class DataEditions : public ::testing::Test {
 protected:
  void SetUp() override { SdlResetDataEditions(); }
  void TearDown() override {
    ReleaseInstallTable();
    SdlResetDataEditions();
  }
  zv_fixtures::TempDir temp_;
};

TEST_F(DataEditions, EachEditionIsRecognisedFromItsInstallationFolder) {
  // The last three fields are the expected return values. moduleArchive has three outcomes: 1 for
  // LZW data, 0 for a file without it, and -1, expected here for the remake's folder.
  struct Case {
    Edition edition;
    const char* folder;
    int dos;
    int moduleArchive;
    int nrvMissionData;
  };
  const Case cases[] = {
      {Edition::kDos, "dos", 1, 1, 0},
      {Edition::kReRelease, "rerelease", 0, 0, 0},
      {Edition::kTowns, "towns", 0, 0, 0},
      {Edition::kRemake, "remake", 0, -1, 1},
  };
  for (const Case& c : cases) {
    const std::string root = zv_fixtures::WriteInstallation(temp_, c.folder, c.edition);
    zv_fixtures::ScopedCurrentDir cwd(root);
    // A positive DOS answer is kept, and the DOS row comes first: without this reset
    // SdlUsingDosData would still return 1 for the three rows after it.
    SdlResetDataEditions();
    EXPECT_EQ(SdlUsingDosData(), c.dos) << c.folder;
    EXPECT_EQ(SdlLzwArchive("MODULE.000"), c.moduleArchive) << c.folder;
    char path[4096];
    EXPECT_EQ(SdlFindNrvMissionData(path, sizeof path), c.nrvMissionData) << c.folder;
  }
}

TEST_F(DataEditions, DosAnswerIsKeptOnceTheDataWasFound) {
  const std::string dos = zv_fixtures::WriteInstallation(temp_, "dos", Edition::kDos);
  {
    zv_fixtures::ScopedCurrentDir cwd(temp_.MakeDir("nothing"));
    EXPECT_EQ(SdlUsingDosData(), 0);  // not found: not kept
  }
  {
    zv_fixtures::ScopedCurrentDir cwd(dos);
    EXPECT_EQ(SdlUsingDosData(), 1);
  }
  // From GAMEDAT (the game's own current folder) and elsewhere the kept answer holds.
  zv_fixtures::ScopedCurrentDir cwd(temp_.path());
  // temp_ itself holds only the two subfolders, so a new search from here would find nothing; the
  // 1 can only come from the kept answer.
  EXPECT_EQ(SdlUsingDosData(), 1);
}

TEST_F(DataEditions, CampFileDecidesWhenTheModuleIsStored) {
  const std::string root = zv_fixtures::WriteInstallation(temp_, "mixed", Edition::kReRelease);
  // The re-release's own module archive is not LZW, so this one compressed section in CAMP.000 is
  // what turns the DOS answer to 1.
  temp_.WriteFile("mixed/GAMEDAT/CAMP.000",
                  zv_fixtures::AsString(zv_fixtures::BuildPacketFile({zv_fixtures::LzwSection(AsBytes("c"))})));
  zv_fixtures::ScopedCurrentDir cwd(root + "/GAMEDAT");
  EXPECT_EQ(SdlLzwArchive("CAMP.000"), 1);
  EXPECT_EQ(SdlUsingDosData(), 1);
  // Seven bytes are one fewer than the header of a packet file with one section (a 4-byte total
  // and a 4-byte offset), so there is no section to examine and the answer is 0.
  temp_.WriteFile("mixed/GAMEDAT/SHORT.000", "1234567");
  EXPECT_EQ(SdlLzwArchive("SHORT.000"), 0);
}

// An installation whose table names the files of an expansion by their indexes.
class Expansions : public DataEditions {
 protected:
  // Each pair is a file's index in the install table and the number of sections to write into it.
  // The sections hold one byte each, as the tests vary only how many there are. commSize is the
  // length of COMM.DAT in bytes.
  void Install(const std::vector<std::pair<int, int>>& files, size_t commSize) {
    const std::string root = zv_fixtures::WriteInstallation(temp_, "game", Edition::kReRelease);
    std::vector<zv_fixtures::InstallRecord> records;
    for (auto [index, sections] : files) {
      // The expansion rules give the second expansion's slots 72 to 75 their own names.
      static const char* const kDw2Names[] = {"MODULE.002", "BRIEFING.002", "CAMP.002", "TITLE1.VGA"};
      const std::string name = index >= 72 && index <= 75 ? kDw2Names[index - 72]
                                                          : "F" + std::to_string(index) + ".DAT";
      std::vector<zv_fixtures::PacketSection> content;
      for (int s = 0; s < sections; ++s) content.push_back(zv_fixtures::StoredSection(AsBytes("s")));
      temp_.WriteFile("game/GAMEDAT/" + name, zv_fixtures::AsString(zv_fixtures::BuildPacketFile(content)));
      // The record stores the index plus one: index 61 is written as 62, and COMM.DAT's 83 below
      // stands for index 82.
      records.push_back({name, 1, 0, static_cast<uint8_t>(index + 1)});
    }
    records.push_back({"COMM.DAT", 1, 0, 83});
    temp_.WriteFile("game/GAMEDAT/COMM.DAT", std::string(commSize, 'c'));
    temp_.WriteFile("game/GAMEDAT/INSTALL.DAT", zv_fixtures::AsString(zv_fixtures::BuildInstallDat(records)));
    // The folder must be entered before LoadInstallDat, which is given no path. Holding it in a
    // member keeps it current after Install returns, and as a member of the derived class it is
    // destroyed before temp_ deletes the folder.
    cwd_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root + "/GAMEDAT");
    LoadInstallDat();
  }
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> cwd_;
};

// Sections count from 0, so {62, 36} supplies sections 0 to 35 of index 62.
const std::vector<std::pair<int, int>> kDarkwake1 = {{61, 3}, {62, 36}, {52, 6}, {67, 7}, {68, 7}};
const std::vector<std::pair<int, int>> kDarkwake2 = {{74, 3}, {73, 38}, {72, 6}, {69, 7}, {70, 7},
                                                     {84, 7}, {80, 4},  {81, 10}, {83, 2}, {75, 1}};

TEST_F(Expansions, BothExpansionsFoundWithEveryFileAndSection) {
  std::vector<std::pair<int, int>> all = kDarkwake1;
  all.insert(all.end(), kDarkwake2.begin(), kDarkwake2.end());
  Install(all, 12320);
  // An arbitrary value that must survive the probes: looking for an expansion may not disturb the
  // packet error that other code reads.
  nPacketError = 1234;
  EXPECT_EQ(SdlHasDarkwake(1), 1);
  EXPECT_EQ(SdlHasDarkwake(2), 1);
  EXPECT_EQ(nPacketError, 1234);
  EXPECT_EQ(SdlHasDarkwake(0), 0);
  EXPECT_EQ(SdlHasDarkwake(3), 0);
}

TEST_F(Expansions, AMissingSectionOrAShortCommunicationFileIsNoExpansion) {
  std::vector<std::pair<int, int>> short62 = kDarkwake1;
  // The installation fails each expansion in its own way: the first lacks one section, while the
  // second has all its files but a COMM.DAT of 12319 bytes, one below the length accepted in the
  // test above.
  short62[1].second = 35;  // section 35 of index 62 is missing
  std::vector<std::pair<int, int>> all = short62;
  all.insert(all.end(), kDarkwake2.begin(), kDarkwake2.end());
  Install(all, 12319);
  nPacketError = 0;
  EXPECT_EQ(SdlHasDarkwake(1), 0);
  EXPECT_EQ(SdlHasDarkwake(2), 0);
  // A probe that finds something missing must not leave an error behind either.
  EXPECT_EQ(nPacketError, 0);
}

// LoadInstallDat is not called here, so the probe has to cope with an absent table and answer 0.
TEST_F(DataEditions, NoInstallTableMeansNoExpansion) {
  EXPECT_EQ(SdlHasDarkwake(1), 0);
  EXPECT_EQ(SdlHasDarkwake(2), 0);
}

TEST_F(DataEditions, RemakeResourceProbeClearsTheErrorText) {
  SDL_SetError("left over");
  // The folder is empty, so the probe fails; it must still leave SDL's error text empty, or a
  // later reader of SDL_GetError would take the old text for a new failure.
  EXPECT_EQ(SdlHasNrvResources(temp_.path().c_str()), 0);
  EXPECT_STREQ(SDL_GetError(), "");
}

}  // namespace
