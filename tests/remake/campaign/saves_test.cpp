// The remake's save store: the file read once and checked slot by slot, every save rewriting it
// whole, and a file that fails never overwritten.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixtures/file_limits.h"
#include "fixtures/nrv_campaign_data.h"
#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/saved_games.h"
#include "game/flight/mission_records.h"
#include "port/autosave.h"
#include "remake/campaign/nrv_saves.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::NrvSaveSlot;
using zv_fixtures::TempDir;

// Bytes one slot takes in the file: the 828-byte record and six more for the sequence number,
// which comes first, and the saved nNrvDrumlokDeath. The slots follow an 8-byte magic, so slot 7
// begins at 8 + 7 * 834 = 5846 and eight slots end at 6680.
constexpr size_t kStride = 834;

// Points the save store at a temporary data home and gives it a freshly built campaign file. The
// store and the campaign live in globals, hence the resets around a test. A test usually lays down
// a file with WriteSaves, loads it with SdlLoadNrvSaves before touching a slot, and then compares
// return values, SDL_GetError and the raw bytes from ReadSaves.
class NrvSaves : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. A null can't go into
    // a std::string, so an unset variable is kept as an empty one.
    oldData_ = old ? old : "";
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    data_ = dir_.WriteFile("CMFs/Data.CMF", AsString(zv_fixtures::BuildNrvDataCmf()));
    folder_ = home_.Join("Tarvex Systems/ZV Mazrukai Yorn");
    InitCampaignState();
    NrvResetSaves();
    nNrvDrumlokDeath = 0;
  }
  void TearDown() override {
    NrvResetSaves();
    setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
  }

  std::string SavePath(bool full = true) const { return folder_ + (full ? "/nrv-saves.dat" : "/nrv-demo-saves.dat"); }
  // Replaces the whole file and makes the folder if need be. The stream is a temporary, closed at
  // the end of its statement, so a load that follows sees the complete file.
  void WriteSaves(const Bytes& file, bool full = true) {
    std::filesystem::create_directories(folder_);
    std::ofstream(SavePath(full), std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                           static_cast<std::streamsize>(file.size()));
  }
  Bytes ReadSaves(bool full = true) const { return AsBytes(zv_fixtures::ReadWholeFile(SavePath(full))); }

  TempDir dir_;
  TempDir home_;
  std::string oldData_;
  std::string data_;
  std::string folder_;
};

// A valid record for one slot. The defaults are accepted by the demo too. The arguments are in
// another order than those of NrvSaveRecord, which takes the data set before series and mission.
Bytes Record(const std::string& name, int8_t series = 1, int8_t mission = 0, int16_t dataSet = 0) {
  return zv_fixtures::NrvSaveRecord(name, dataSet, series, mission);
}

// A missing file isn't a failure: the load returns 0, the store is ready and there is no slot to
// continue. The first save then writes the complete file, empty slots included.
TEST_F(NrvSaves, WithoutAFileSavingStartsItWithSevenEmptySlots) {
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  EXPECT_EQ(SdlNrvSavesReady(), 1);
  EXPECT_EQ(nNrvContinueSlot, -1);
  EXPECT_STREQ(SDL_GetError(), "");
  nNrvDrumlokDeath = 33;
  const Bytes record = Record("first");
  ASSERT_EQ(SdlWriteNrvSaveGame(2, record.data()), 1) << SDL_GetError();
  Bytes expected = zv_fixtures::BuildNrvSaveFile({{}, {}, {1, 33, record}});
  EXPECT_EQ(ReadSaves(), expected);
  EXPECT_EQ(nNrvContinueSlot, 2);
  uint8_t read[828] = {};
  ASSERT_EQ(SdlReadNrvSaveGame(2, read), 1);
  EXPECT_EQ(Bytes(read, read + 828), record);
  EXPECT_EQ(SdlReadNrvSaveGame(1, read), 0) << "an empty slot";
  EXPECT_EQ(SdlReadNrvSaveGame(8, read), 0);
  EXPECT_EQ(std::filesystem::directory_iterator(folder_)->path().filename(), "nrv-saves.dat") << "no temporary left";
}

// Sequence numbers count across the whole file, not per slot: two saves to slot 7 give it 1 and
// then 2, and the next save to slot 0 gets 3. The highest number marks the slot to continue, so a
// reload can work it out from the file.
TEST_F(NrvSaves, EachSaveRaisesTheSequenceAndTheLastSavedIsContinued) {
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  const Bytes a = Record("a"), b = Record("b", 2), c = Record("c");
  ASSERT_EQ(SdlWriteNrvSaveGame(7, a.data()), 1) << SDL_GetError();
  ASSERT_EQ(SdlWriteNrvSaveGame(7, b.data()), 1) << SDL_GetError();
  Bytes file = ReadSaves();
  EXPECT_EQ(file[8 + 7 * kStride], 2) << "slot 7's sequence";
  EXPECT_EQ(nNrvContinueSlot, 7);
  ASSERT_EQ(SdlWriteNrvSaveGame(0, c.data()), 1);
  EXPECT_EQ(nNrvContinueSlot, 0);
  EXPECT_EQ(ReadSaves()[8], 3);
  // Read again at the next start: the same slots, the same continue slot.
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  EXPECT_EQ(nNrvContinueSlot, 0);
  uint8_t read[828];
  ASSERT_EQ(SdlReadNrvSaveGame(7, read), 1);
  EXPECT_EQ(Bytes(read, read + 828), b);
  // A file whose numbers have run out takes no further save.
  WriteSaves(zv_fixtures::BuildNrvSaveFile({{}, {0xFFFFFFFFu, 0, a}}));
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  // The highest number is already 0xFFFFFFFF. One more would wrap to 0, which a slot in use may
  // not have, so the save is refused.
  EXPECT_EQ(SdlWriteNrvSaveGame(0, c.data()), 0);
  EXPECT_STREQ(SDL_GetError(), "Cannot prepare NRV save file");
  // On equal sequence numbers the lower slot is continued.
  WriteSaves(zv_fixtures::BuildNrvSaveFile({{}, {}, {}, {5, 0, a}, {}, {5, 0, b}}));
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  EXPECT_EQ(nNrvContinueSlot, 3);
}

// A file that isn't recognised leaves the store not ready, and from then on reads and writes
// return 0. That keeps a save from replacing data that was never understood.
TEST_F(NrvSaves, AFileOfAnotherSizeOrMagicIsKeptAndNotWritten) {
  const Bytes good = zv_fixtures::BuildNrvSaveFile({{4, 0, Record("kept")}});
  // One byte too short, the last byte of the magic changed, and one byte too long: the size has to
  // match exactly.
  const Bytes bad[] = {Bytes(good.begin(), good.end() - 1), zv_fixtures::WithByte(good, 7, '2'), [&] {
                         Bytes longer = good;
                         longer.push_back(0);
                         return longer;
                       }()};
  for (const Bytes& file : bad) {
    WriteSaves(file);
    EXPECT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), -1);
    EXPECT_STREQ(SDL_GetError(), "Invalid NRV save file; existing data has been preserved");
    EXPECT_EQ(SdlNrvSavesReady(), 0);
    EXPECT_EQ(nNrvContinueSlot, -1);
    uint8_t read[828];
    EXPECT_EQ(SdlReadNrvSaveGame(0, read), 0);
    const Bytes record = Record("new");
    EXPECT_EQ(SdlWriteNrvSaveGame(1, record.data()), 0);
    EXPECT_STREQ(SDL_GetError(), "NRV saves are unavailable");
    EXPECT_EQ(ReadSaves(), file) << "the file changed";
  }
}

TEST_F(NrvSaves, EveryRuleOfASlot) {
  using Change = std::function<void(Bytes&)>;
  const auto byte = [](size_t at, uint8_t v) { return [=](Bytes& r) { r[at] = v; }; };
  // Writes a 16-bit value low byte first: 365 is 0x016D, so 0x6D goes to r[at] and 0x01 to r[at +
  // 1], and -1 becomes two bytes of 0xFF.
  const auto word = [](size_t at, int16_t v) {
    return [=](Bytes& r) {
      r[at] = static_cast<uint8_t>(v);
      r[at + 1] = static_cast<uint8_t>(v >> 8);
    };
  };
  // The offsets below follow the record's layout. The name takes bytes 0 to 16 with its
  // terminator, so 17 characters leave no room for one, and byte 17 is the in-use flag. Pilots of
  // 38 bytes start at 18, each with a surname and a call sign of 14 bytes and then five 16-bit
  // fields: pilot 8's surname is at 18 + 38 * 8 = 322. Where both sides of a limit are listed,
  // such as day 365 and 366, the pair fixes it exactly.
  struct Case {
    const char* what;
    Change change;
    bool valid;
  } cases[] = {
      {"the record as made", [](Bytes&) {}, true},
      {"a day of 365", word(412, 365), true},
      {"a day of 0", word(412, 0), false},
      {"a day of 366", word(412, 366), false},
      {"in use 2", byte(17, 2), false},
      {"a name of 17 characters", [](Bytes& r) { std::memset(r.data(), 'n', 17); }, false},
      {"a name of 16 characters", [](Bytes& r) { std::memset(r.data(), 'n', 16); }, true},
      {"data set 3", word(426, 3), false},
      {"series 0", byte(382, 0), false},
      {"series 14", byte(382, 14), false},
      {"series 3 of no missions", byte(382, 3), false},
      {"series 2", byte(382, 2), true},
      {"mission 1 of a series of one", byte(381, 1), false},
      {"a history of 9", byte(383, 9), false},
      {"a history of 8", [](Bytes& r) { r[383] = 8; std::memset(r.data() + 384, 13, 8); }, true},
      {"history series 0", [](Bytes& r) { r[383] = 1; r[384] = 0; }, false},
      {"history series 14", [](Bytes& r) { r[383] = 2; r[384] = 1; r[385] = 14; }, false},
      {"ship type 4", word(362, 4), false},
      {"ship type 10", word(362, 10), true},
      {"year -1", word(414, -1), false},
      {"ejections -1", word(418, -1), false},
      {"a wingman killed at 56", word(392 + 14, 56), false},
      {"a wingman killed at 55", word(392 + 14, 55), true},
      {"four of the first medal", byte(364, 4), false},
      {"three of the third", byte(366, 3), true},
      {"two of the fourth", byte(367, 2), false},
      {"two of the fifth", byte(368, 2), false},
      {"a surname of 14 characters", [](Bytes& r) { std::memset(r.data() + 18 + 38 * 8, 'S', 14); }, false},
      {"a call sign of 14 characters", [](Bytes& r) { std::memset(r.data() + 32 + 38 * 3, 'C', 14); }, false},
      {"rank 5", word(46 + 38 * 2 + 2, 5), false},
      {"a first carried field of 5", word(46, 5), false},
      {"a last carried field of 5", word(46 + 8, 5), false},
      {"sorties -1", word(46 + 4, -1), false},
      {"kills -1", word(46 + 38 * 8 + 6, -1), false},
      {"not in use, whatever it holds", [](Bytes& r) { std::memset(r.data(), 0xEE, 828); r[17] = 0; }, true},
  };
  for (const Case& c : cases) {
    Bytes record = Record("case", 1, 0, 1);
    c.change(record);
    // Slot index 5, which the message calls slot 6 because it counts from one.
    const Bytes file = zv_fixtures::BuildNrvSaveFile({{}, {}, {}, {}, {}, {9, 0, record}});
    WriteSaves(file);
    const int loaded = SdlLoadNrvSaves(data_.c_str(), 1);
    EXPECT_EQ(loaded, c.valid ? 0 : -1) << c.what << ": " << SDL_GetError();
    if (!c.valid) {
      EXPECT_STREQ(SDL_GetError(), "Invalid NRV save slot 6; existing data has been preserved") << c.what;
      const Bytes other = Record("other");
      EXPECT_EQ(SdlWriteNrvSaveGame(0, other.data()), 0);
      EXPECT_EQ(ReadSaves(), file) << c.what;
    }
    // What the file may not hold, a save may not write either.
    ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), c.valid ? 0 : -1);
    // After the failed load a write would be refused whatever it held. An empty file makes the
    // store ready first, so that the refusal below is about the record itself.
    if (!c.valid) {
      WriteSaves(zv_fixtures::BuildNrvSaveFile({}));
      ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0);
      EXPECT_EQ(SdlWriteNrvSaveGame(5, record.data()), 0) << c.what;
      EXPECT_STREQ(SDL_GetError(), "Invalid NRV campaign state") << c.what;
    }
  }
  // These two faults lie outside the record, in the slot's own fields: an extra value of 56 is too
  // high, and a slot in use may not have sequence 0.
  const Bytes record = Record("fine");
  for (const auto& [what, file] : std::vector<std::pair<const char*, Bytes>>{
           {"a value of 56", zv_fixtures::BuildNrvSaveFile({{}, {3, 56, record}})},
           {"a used slot never written", zv_fixtures::BuildNrvSaveFile({{}, {0, 0, record}})}}) {
    WriteSaves(file);
    EXPECT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), -1) << what;
    EXPECT_STREQ(SDL_GetError(), "Invalid NRV save slot 2; existing data has been preserved") << what;
  }
  WriteSaves(zv_fixtures::BuildNrvSaveFile({}));
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0);
  nNrvDrumlokDeath = 56;
  EXPECT_EQ(SdlWriteNrvSaveGame(0, record.data()), 0);
  EXPECT_STREQ(SDL_GetError(), "Invalid NRV campaign state");
}

// The demo turns down a record that departs from series 1, mission 0 or data set 0, although
// series 2 and data set 1 are valid in the full game. The second argument of SdlLoadNrvSaves, 0
// here, selects the demo.
TEST_F(NrvSaves, TheDemoKeepsOneMissionInAFileOfItsOwn) {
  const Bytes first = Record("demo");
  WriteSaves(zv_fixtures::BuildNrvSaveFile({{1, 0, first}}), false);
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 0), 0) << SDL_GetError();
  EXPECT_EQ(nNrvContinueSlot, 0);
  for (const auto& [what, record] : std::vector<std::pair<const char*, Bytes>>{
           {"series 2", Record("s2", 2)}, {"mission 1", Record("m1", 1, 1)}, {"data set 1", Record("d1", 1, 0, 1)}}) {
    EXPECT_EQ(SdlWriteNrvSaveGame(3, record.data()), 0) << what;
    WriteSaves(zv_fixtures::BuildNrvSaveFile({{1, 0, record}}), false);
    EXPECT_EQ(SdlLoadNrvSaves(data_.c_str(), 0), -1) << what;
  }
  EXPECT_FALSE(std::filesystem::exists(SavePath(true)));
}

// A save goes to a new file beside the old one, so a folder that refuses new files stops it before
// the old saves are touched. Memory has to agree with the file: slot 0, the target of the failed
// save, still reads as the old record.
TEST_F(NrvSaves, AFolderThatTakesNoNewFileKeepsTheOldSaves) {
  const Bytes old = zv_fixtures::BuildNrvSaveFile({{4, 0, Record("old")}});
  WriteSaves(old);
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  const Bytes record = Record("new");
  {
    // Root ignores permission bits, so the test needs them enforced and skips where that can't be
    // done. The objects of this block are destroyed in reverse order, the folder's lock first,
    // before the file is read back.
    const zv_fixtures::ScopedPermissionChecks checks;
    if (!checks.active()) GTEST_SKIP() << "root's permission override cannot be dropped here";
    const zv_fixtures::ScopedReadOnlyFolder locked(folder_);
    ASSERT_TRUE(locked.RefusesNewFiles());
    EXPECT_EQ(SdlWriteNrvSaveGame(0, record.data()), 0);
    EXPECT_EQ(std::string(SDL_GetError()), "Cannot create a temporary NRV save file beside " + SavePath() +
                                               ": Permission denied; the previous saves are unchanged");
  }
  EXPECT_EQ(ReadSaves(), old);
  uint8_t read[828];
  ASSERT_EQ(SdlReadNrvSaveGame(0, read), 1);
  EXPECT_EQ(Bytes(read, read + 828), Record("old")) << "memory keeps the old slot too";
  EXPECT_EQ(nNrvContinueSlot, 0);
}

// Here the temporary can be created but not completed: the file is 6680 bytes and the limit is
// 4096. The save has to notice the short write, delete what it wrote and not rename it over the
// old file.
TEST_F(NrvSaves, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
  const Bytes old = zv_fixtures::BuildNrvSaveFile({{4, 0, Record("old")}});
  WriteSaves(old);
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  const Bytes record = Record("new");
  int written = -1;
  ASSERT_TRUE(zv_fixtures::WithFileSizeLimit(4096, [&] { written = SdlWriteNrvSaveGame(1, record.data()); }));
  EXPECT_EQ(written, 0);
  EXPECT_STREQ(SDL_GetError(), "Cannot replace NRV save file; the previous saves are unchanged");
  EXPECT_EQ(ReadSaves(), old);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

// A save killed between writing its temporary and the rename leaves the old file whole and the
// temporary behind, which the next start removes; other files of the folder stay.
TEST_F(NrvSaves, TheTemporaryOfAKilledSaveGoesAtTheNextStart) {
  const Bytes old = zv_fixtures::BuildNrvSaveFile({{4, 0, Record("old")}});
  WriteSaves(old);
  // A file of the user's whose name begins with the save file's own name. The cleanup has to tell
  // it from a leftover temporary, so matching on that beginning alone would be too broad.
  const std::string mine = dir_.WriteFile("unused", "");
  std::filesystem::copy_file(mine, folder_ + "/nrv-saves.dat.mine");
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  const Bytes record = Record("new");
  // 4096 bytes is less than a full file, so the save dies before its temporary is complete and has
  // no chance to tidy up.
  ASSERT_TRUE(zv_fixtures::KilledMidWrite(4096, [&] { SdlWriteNrvSaveGame(1, record.data()); }));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.insert(entry.path().filename());
  ASSERT_EQ(names.size(), 3u) << "the save file, the user's file and the killed save's temporary";

  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  names.clear();
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"nrv-saves.dat", "nrv-saves.dat.mine"}));
  EXPECT_EQ(ReadSaves(), old);
  uint8_t read[828];
  EXPECT_EQ(SdlReadNrvSaveGame(1, read), 0) << "the killed save never landed";
  EXPECT_EQ(SdlReadNrvSaveGame(0, read), 1);
}

// A rename onto a symbolic link replaces the link, not the file it points to, so the store has to
// follow the link and replace the target. A newly created file also gets a mode of its own, so
// 0640 has to be carried over.
TEST_F(NrvSaves, ALinkedSaveFileStaysALinkAndKeepsItsMode) {
  const std::string elsewhere = dir_.WriteFile("kept/saves.dat", AsString(zv_fixtures::BuildNrvSaveFile({})));
  chmod(elsewhere.c_str(), 0640);
  std::filesystem::create_directories(folder_);
  std::filesystem::create_symlink(elsewhere, SavePath());
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  const Bytes record = Record("linked");
  ASSERT_EQ(SdlWriteNrvSaveGame(4, record.data()), 1) << SDL_GetError();
  EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
  EXPECT_EQ(zv_fixtures::FileModeOf(elsewhere), 0640u);
  EXPECT_EQ(AsBytes(zv_fixtures::ReadWholeFile(elsewhere)), zv_fixtures::BuildNrvSaveFile({{}, {}, {}, {}, {1, 0, record}}));
}

// Takes a campaign from the game's globals through a slot and back. SdlSaveNrvGame and
// SdlLoadNrvGame return 0 for success, unlike SdlWriteNrvSaveGame and SdlReadNrvSaveGame, which
// return 1.
TEST_F(NrvSaves, TheRunningCampaignIsSavedAndLoadedBack) {
  ASSERT_EQ(SdlLoadNrvSaves(data_.c_str(), 1), 0) << SDL_GetError();
  ResetCampaignData();
  stCampaignState.cSeries = 2;
  stCampaignState.cMission = 0;
  stCampaignState.nDataSet = 1;
  stCampaignState.asDate[0] = 200;
  stCampaignState.nShipType = 2;
  stCampaignState.acMedals[1] = 2;
  std::memcpy(aPilotEntriesList[8].szName, "BREVANTIS", 10);
  nCampaignDataSet = 1;
  std::memset(abSeriesAuxData, 0, sizeof abSeriesAuxData);
  std::memcpy(abSeriesAuxData, "Kessarin Reach system", 21);
  nNrvDrumlokDeath = 21;
  ASSERT_EQ(SdlSaveNrvGame(7), 0) << SDL_GetError();
  uint8_t slot[828];
  ASSERT_EQ(SdlReadNrvSaveGame(7, slot), 1);
  // The first 12 characters, Kessarin Rea, then a space and the number: 14 in all, within the 16
  // the name field holds.
  EXPECT_STREQ(reinterpret_cast<char*>(slot), "Kessarin Rea 1");
  const CampaignState saved = stCampaignState;

  // Clears what the load must bring back, so that the values checked below aren't simply left
  // over.
  ResetCampaignData();
  nCampaignDataSet = 0;
  nNrvDrumlokDeath = 0;
  bCampaignActive = 0;
  autosavePermission = 0;
  ASSERT_EQ(SdlLoadNrvGame(7), 0) << SDL_GetError();
  EXPECT_EQ(stCampaignState.cSeries, 2);
  EXPECT_EQ(stCampaignState.asDate[0], 200);
  EXPECT_EQ(stCampaignState.nShipType, saved.nShipType);
  EXPECT_EQ(stCampaignState.acMedals[1], 2);
  // A stored address would mean nothing in another run, so the load has to aim the pointer at the
  // player's entry in the list again.
  EXPECT_EQ(stCampaignState.pPlayer, &aPilotEntriesList[8]);
  EXPECT_STREQ(aPilotEntriesList[8].szName, "BREVANTIS");
  EXPECT_EQ(nCampaignDataSet, 1);
  EXPECT_EQ(nNrvDrumlokDeath, 21);
  EXPECT_EQ(bCampaignActive, 1);
  EXPECT_EQ(autosavePermission, 1) << "the autosave slot was loaded";
  EXPECT_EQ(SdlLoadNrvGame(3), -1);
  EXPECT_STREQ(SDL_GetError(), "Cannot load NRV save slot 4");
  // A system name of 40 characters without a terminator still makes a name of 16 at most.
  std::memset(abSeriesAuxData, 'Z', sizeof abSeriesAuxData);
  stCampaignState.cMission = 0;
  ASSERT_EQ(SdlSaveNrvGame(1), 0) << SDL_GetError();
  ASSERT_EQ(SdlReadNrvSaveGame(1, slot), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(slot), "ZZZZZZZZZZZZ 1");
}

}  // namespace
