// The saved-game file: the empty file, slots packed and read back field by field, the slots a
// short file still holds, the repair that keeps them, and writes that lose nothing on failure.
#include "game/campaign/saved_games.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/campaign_data.h"
#include "fixtures/file_limits.h"
#include "fixtures/temp_dir.h"
#include "game/runtime/install_table.h"
#include "port/editions/data_editions.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::TempDir;

// Gives a test a temporary folder as its current directory, so the save functions, which are
// passed no path, work on a SAVEGAME.WLD the test owns. Read and Write go straight to the bytes,
// which lets the file be checked without relying on LoadGame and SaveGame.
class SavedGames : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCampaignState();
    // These globals outlive a test, so they are cleared here to keep one test's values from
    // reaching the next.
    nPilotTransferState = 0;
    bLaunchDw15 = 0;
    nLaunchCampaign = 0;
  }
  std::string File() const { return dir_.Join("SAVEGAME.WLD"); }
  std::string Read(const std::string& name = "SAVEGAME.WLD") const {
    return zv_fixtures::ReadWholeFile(dir_.Join(name));
  }
  void Write(const std::string& bytes) const { dir_.WriteFile("SAVEGAME.WLD", bytes); }

  TempDir dir_;
  // Declared after dir_ because its initializer needs the path. Members are destroyed in reverse
  // order, so the old current directory is back before the folder goes.
  zv_fixtures::ScopedCurrentDir inside_{dir_.path()};
  SaveGameRecord record_{};
};

// A record whose every field holds a value of its own, the narrow ones at their limits.
SaveGameRecord DistinctRecord() {
  // Zeroed first, so fields not set below, such as the player pointer and the rest of the history,
  // have known values for the comparisons after a load.
  SaveGameRecord r = {};
  // Sixteen characters and the terminator fill the 17 bytes ahead of the in-use byte, so a name
  // cut short or running over by one would show.
  std::snprintf(r.szName, sizeof r.szName, "%s", "SIXTEEN CHARS ..");
  r.bInUse = 1;
  for (int i = 0; i < kRosterSize; ++i) {
    std::snprintf(r.aPilots[i].szName, kPilotNameSize, "NAME%d", i);
    std::snprintf(r.aPilots[i].szCallSign, kPilotNameSize, "SIGN%d", i);
    // Entry 1 gets -1, which is stored as FF FF and shows that the sign survives the trip.
    r.aPilots[i].nCarried28 = static_cast<int16_t>(-i);
    r.aPilots[i].nRank = static_cast<int16_t>(i % 5);
    r.aPilots[i].nSorties = static_cast<int16_t>(100 + i);
    r.aPilots[i].nKills = static_cast<int16_t>(200 + i);
    r.aPilots[i].nCarried36 = static_cast<int16_t>(300 + i);
  }
  CampaignState& s = r.stState;
  s.nShipType = 10;
  for (int i = 0; i < kMedalCount; ++i) s.acMedals[i] = static_cast<uint8_t>(i + 1);
  for (int i = 0; i < kRibbonCount; ++i) s.acRibbons[i] = static_cast<uint8_t>(i & 1);
  s.cMission = 2;
  s.cSeries = 7;
  s.cHistoryCount = 3;
  s.acHistory[0] = 1;
  s.acHistory[1] = 3;
  s.acHistory[2] = 5;
  s.anWingmanDeaths[1] = 9;
  s.anWingmanDeaths[7] = -2;
  s.acAceStatus[0] = 2;
  // Both hex digits are nonzero, so losing either half of the byte would be noticed.
  s.acAceStatus[3] = 0x21;
  s.asDate[0] = 365;
  s.asDate[1] = 2655;
  s.acClock[0] = 23;
  s.acClock[1] = 59;
  s.nEjections = 2;
  s.nPromotionPoints = 7;
  s.nMissionScore = -40;
  // The largest signed 16-bit value, beside a negative mission score, so two neighbouring scores
  // cover both signs.
  s.nSeriesScore = 32767;
  s.nDataSet = 0;
  for (int o = 0; o < kMissionObjectiveCount; ++o) {
    ObjectiveRecord& objective = r.aObjectives[o];
    SetObjectiveField(&objective, kObNavMapX, 0, -o);
    SetObjectiveField(&objective, kObNavMapY, 0, 1000 + o);
    SetObjectiveField(&objective, kObUnset, 0, 0xA0 + o);
    // Objective 15 carries the -1 that ends the list; the others cycle through 0 to 4.
    SetObjectiveField(&objective, kObKind, 0, o == 15 ? -1 : o % 5);
    SetObjectiveField(&objective, kObTarget, 0, 40 + o);
    SetObjectiveField(&objective, kObFlags, 0, o & 7);
    // Distinct for the three axes of one objective: objective 2 gets -512, -768 and -1024, so
    // swapped axes cannot pass.
    for (int axis = 0; axis < 3; ++axis) SetObjectiveField(&objective, kObPosition, axis, -256 * (o + axis));
  }
  return r;
}

TEST_F(SavedGames, CreatedWholeWithEightEmptySlots) {
  CreateEmptySaveGameFile();
  EXPECT_EQ(Read(), AsString(zv_fixtures::EmptySaveFile()));
  EXPECT_EQ(AnySavedGames(), 0);
  EXPECT_FALSE(std::filesystem::exists(File() + ".bak"));  // nothing was there to keep
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) {
    // An empty slot is refused with 0, yet its name is still copied into the record, as the next
    // check relies on.
    EXPECT_EQ(LoadGame(slot, &record_), 0);
    EXPECT_EQ(std::string(record_.szName), "game " + std::to_string(slot + 1));
  }

  // Emptying a file that holds a game keeps the old one beside it.
  std::string withGame = AsString(zv_fixtures::EmptySaveFile());
  // The replacement is as long as the slot it covers, so the file keeps its size and the other
  // slots their offsets.
  withGame.replace(0, kSaveGameSlotSize, AsString(zv_fixtures::SaveSlotInUse("kept", 1, 0, 0, "KEPT")));
  Write(withGame);
  CreateEmptySaveGameFile();
  EXPECT_EQ(Read(), AsString(zv_fixtures::EmptySaveFile()));
  EXPECT_EQ(Read("SAVEGAME.WLD.bak"), withGame);
}

TEST_F(SavedGames, EverySlotLiesAtItsOwnOffset) {
  CreateEmptySaveGameFile();
  // All eight slots are written before one is read back. A slot saved at a wrong offset would
  // overwrite a neighbour and fail the second loop.
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) {
    SaveGameRecord saved = DistinctRecord();
    std::snprintf(saved.szName, sizeof saved.szName, "slot %d", slot);
    saved.stState.cSeries = static_cast<int8_t>(slot + 1);
    saved.aPilots[kPlayerRosterEntry].nKills = static_cast<int16_t>(1000 + slot);
    ASSERT_EQ(SaveGame(slot, &saved), 1) << slot;
  }
  const std::string file = Read();
  ASSERT_EQ(file.size(), kSaveGameFileSize);
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) {
    const size_t at = slot * kSaveGameSlotSize;
    // Comparing the terminator as well proves that the name ends there: for slot 3 the seven bytes
    // are "slot 3" and a zero.
    EXPECT_EQ(file.substr(at, 7), "slot " + std::to_string(slot) + std::string(1, '\0')) << slot;
    // Offset 382 in a slot holds the series number, set above to the slot number plus one so that
    // it differs between slots.
    EXPECT_EQ(file[at + 382], slot + 1) << slot;
    ASSERT_EQ(LoadGame(slot, &record_), 1) << slot;
    EXPECT_EQ(record_.stState.cSeries, slot + 1) << slot;
    EXPECT_EQ(record_.aPilots[kPlayerRosterEntry].nKills, 1000 + slot) << slot;
    EXPECT_EQ(record_.stState.asDate[1], 2655) << slot;
  }
}

TEST_F(SavedGames, SlotIsWrittenAndReadBackFieldByField) {
  CreateEmptySaveGameFile();
  const SaveGameRecord saved = DistinctRecord();
  ASSERT_EQ(SaveGame(3, &saved), 1);
  const std::string file = Read();
  ASSERT_EQ(file.size(), kSaveGameFileSize);
  // With 828 bytes to a slot, slot 3 starts at 2484. Cutting it out lets the offsets below count
  // from the slot's own start.
  const std::string slot = file.substr(3 * kSaveGameSlotSize, kSaveGameSlotSize);
  // The bytes at their documented offsets.
  EXPECT_EQ(slot.substr(0, 17), std::string("SIXTEEN CHARS ..\0", 17));
  EXPECT_EQ(slot[17], 1);
  // The roster starts at 18 with 38 bytes to a pilot. The explicit length keeps the zero byte,
  // which a plain literal would drop.
  EXPECT_EQ(slot.substr(18, 6), std::string("NAME0\0", 6));
  // Pilot 8 starts at 18 + 304 = 322, and the call sign follows 14 bytes of name, at 336.
  EXPECT_EQ(slot.substr(18 + 38 * 8 + 14, 5), "SIGN8");
  // The cast matters where char is signed: the byte would otherwise compare as -1 and not as 255.
  EXPECT_EQ(static_cast<uint8_t>(slot[18 + 38 + 28]), 0xFF);  // -1 carried at +28
  EXPECT_EQ(slot.substr(362, 2), std::string("\x0A\x00", 2));  // ship type 10
  EXPECT_EQ(slot[382], 7);
  EXPECT_EQ(slot.substr(392 + 2, 2), std::string("\x09\x00", 2));
  // Two bytes per wingman from 392 on, low byte first: entry 7 lies at 406 and its -2 is FE FF.
  EXPECT_EQ(slot.substr(392 + 14, 2), std::string("\xFE\xFF", 2));
  // 365 is 0x016D and 2655 is 0x0A5F, both stored low byte first.
  EXPECT_EQ(slot.substr(412, 4), std::string("\x6D\x01\x5F\x0A", 4));  // 365, 2655
  EXPECT_EQ(slot.substr(424, 2), std::string("\xFF\x7F", 2));
  // Objectives take 25 bytes each from 428, so number 15 starts at 803 and its kind, -1, lies at
  // 808.
  EXPECT_EQ(slot.substr(428 + 25 * 15 + 5, 2), std::string("\xFF\xFF", 2));  // end of list
  // Every other slot stayed empty.
  EXPECT_EQ(file.substr(0, kSaveGameSlotSize), AsString(zv_fixtures::EmptySaveSlot(0)));

  ASSERT_EQ(LoadGame(3, &record_), 1);
  EXPECT_STREQ(record_.szName, saved.szName);
  for (int i = 0; i < kRosterSize; ++i) {
    EXPECT_STREQ(record_.aPilots[i].szName, saved.aPilots[i].szName);
    EXPECT_STREQ(record_.aPilots[i].szCallSign, saved.aPilots[i].szCallSign);
    EXPECT_EQ(record_.aPilots[i].nCarried28, saved.aPilots[i].nCarried28);
    EXPECT_EQ(record_.aPilots[i].nRank, saved.aPilots[i].nRank);
    EXPECT_EQ(record_.aPilots[i].nSorties, saved.aPilots[i].nSorties);
    EXPECT_EQ(record_.aPilots[i].nKills, saved.aPilots[i].nKills);
    EXPECT_EQ(record_.aPilots[i].nCarried36, saved.aPilots[i].nCarried36);
  }
  const CampaignState& a = record_.stState;
  const CampaignState& b = saved.stState;
  // A pointer has no meaning in a file, so a loaded record holds null here. The live state has its
  // pointer set once the record is applied.
  EXPECT_EQ(a.pPlayer, nullptr);
  EXPECT_EQ(a.nShipType, 10);
  EXPECT_EQ(0, std::memcmp(a.acMedals, b.acMedals, sizeof a.acMedals));
  EXPECT_EQ(0, std::memcmp(a.acRibbons, b.acRibbons, sizeof a.acRibbons));
  EXPECT_EQ(a.cMission, 2);
  EXPECT_EQ(a.cSeries, 7);
  EXPECT_EQ(a.cHistoryCount, 3);
  EXPECT_EQ(0, std::memcmp(a.acHistory, b.acHistory, sizeof a.acHistory));
  for (int i = 0; i < kWingmanCount; ++i) EXPECT_EQ(a.anWingmanDeaths[i], b.anWingmanDeaths[i]) << i;
  EXPECT_EQ(0, std::memcmp(a.acAceStatus, b.acAceStatus, sizeof a.acAceStatus));
  EXPECT_EQ(a.asDate[0], 365);
  EXPECT_EQ(a.asDate[1], 2655);
  EXPECT_EQ(a.acClock[0], 23);
  EXPECT_EQ(a.acClock[1], 59);
  EXPECT_EQ(a.nEjections, 2);
  EXPECT_EQ(a.nPromotionPoints, 7);
  EXPECT_EQ(a.nMissionScore, -40);
  EXPECT_EQ(a.nSeriesScore, 32767);
  EXPECT_EQ(a.nDataSet, 0);
  for (int o = 0; o < kMissionObjectiveCount; ++o) {
    for (ObjectiveField f : {kObNavMapX, kObNavMapY, kObUnset, kObKind, kObTarget, kObFlags}) {
      EXPECT_EQ(GetObjectiveField(&record_.aObjectives[o], f), GetObjectiveField(&saved.aObjectives[o], f))
          << "objective " << o << " field " << f;
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(GetObjectiveField(&record_.aObjectives[o], kObPosition, axis),
                GetObjectiveField(&saved.aObjectives[o], kObPosition, axis));
    }
    // The name is not among the values a load brings back; it stays null.
    EXPECT_EQ(GetObjectiveName(&record_.aObjectives[o]), nullptr);
  }
}

TEST_F(SavedGames, NarrowFieldsKeepTheirLowSixteenBits) {
  CreateEmptySaveGameFile();
  SaveGameRecord saved = DistinctRecord();
  // Both values are too wide for 16 bits. 40000 comes back as 40000 - 65536 = -25536, and 65545
  // comes back as 9, without the save being refused.
  saved.stState.nShipType = 40000;
  saved.stState.anWingmanDeaths[0] = 65536 + 9;
  ASSERT_EQ(SaveGame(0, &saved), 1);
  ASSERT_EQ(LoadGame(0, &record_), 1);
  EXPECT_EQ(record_.stState.nShipType, 40000 - 65536);
  EXPECT_EQ(record_.stState.anWingmanDeaths[0], 9);
}

// A slot counts as a game when its in-use byte is set and its data set can be played here.
// LoadGame and AnySavedGames must agree on that, so both are asked for each case.
TEST_F(SavedGames, UnusableSlots) {
  struct Case {
    const char* what;
    int16_t dataSet;
    bool inUse;
  };
  const Case cases[] = {
      {"not in use", 0, false},
      {"data set 3", 3, true},
      {"data set -1", -1, true},
      {"first expansion not installed", 1, true},
  };
  for (const Case& c : cases) {
    std::string file = AsString(zv_fixtures::EmptySaveFile());
    std::string slot = AsString(zv_fixtures::SaveSlotInUse("save", 1, 0, c.dataSet, "MARK"));
    // The builder makes a slot in use, so the flag at offset 17 is overwritten for the case that
    // needs it clear.
    slot[17] = c.inUse ? 1 : 0;
    file.replace(0, kSaveGameSlotSize, slot);
    Write(file);
    EXPECT_EQ(LoadGame(0, &record_), 0) << c.what;
    EXPECT_STREQ(record_.szName, "save") << c.what;  // what was read is still handed back
    EXPECT_EQ(AnySavedGames(), 0) << c.what;
  }
}

TEST_F(SavedGames, ShortFileKeepsItsWholeSlotsAndIsRepairedWithoutLosingThem) {
  std::string file = AsString(zv_fixtures::EmptySaveFile());
  file.replace(6 * kSaveGameSlotSize, kSaveGameSlotSize,
               AsString(zv_fixtures::SaveSlotInUse("seventh", 2, 1, 0, "SEVEN")));
  // 6000 bytes hold seven whole slots, 7 x 828 = 5796, and 204 bytes of the eighth.
  file.resize(6000);  // slot 8 is cut short
  Write(file);
  EXPECT_EQ(LoadGame(6, &record_), 1);
  EXPECT_STREQ(record_.aPilots[0].szName, "SEVEN");
  EXPECT_EQ(LoadGame(7, &record_), 0);
  EXPECT_EQ(AnySavedGames(), 1);

  EXPECT_EQ(EnsureSaveGameFile(), SaveFileCheck::kRepaired);
  const std::string repaired = Read();
  ASSERT_EQ(repaired.size(), kSaveGameFileSize);
  EXPECT_EQ(repaired.substr(0, 5796), file.substr(0, 5796));
  // The 204 leftover bytes are not padded out; a fresh empty slot takes their place.
  EXPECT_EQ(repaired.substr(5796), AsString(zv_fixtures::EmptySaveSlot(7)));
  // The backup is the damaged file byte for byte, its partial slot included, so the repair
  // discards nothing for good.
  EXPECT_EQ(Read("SAVEGAME.WLD.bak"), file);
  EXPECT_EQ(LoadGame(6, &record_), 1);
  // What writes of the file and of its backup killed before their renames left goes at the next
  // check; a name of the user's own stays.
  for (const char* name : {"SAVEGAME.WLD.0a1b2c", "SAVEGAME.WLD.bak.3d4e5f", "SAVEGAME.WLD.mine"}) {
    std::ofstream(std::filesystem::path(File()).parent_path() / name) << "part";
  }
  // The file is whole by now, so this shows that the clean-up runs even when there is nothing to
  // repair.
  EXPECT_EQ(EnsureSaveGameFile(), SaveFileCheck::kWhole);
  EXPECT_FALSE(std::filesystem::exists(File() + ".0a1b2c"));
  EXPECT_FALSE(std::filesystem::exists(File() + ".bak.3d4e5f"));
  EXPECT_TRUE(std::filesystem::exists(File() + ".mine"));

  std::filesystem::remove(File());
  // The backup from the repair still exists, but a missing file is made anew with empty slots and
  // not restored from it.
  EXPECT_EQ(EnsureSaveGameFile(), SaveFileCheck::kCreated);
  EXPECT_EQ(Read(), AsString(zv_fixtures::EmptySaveFile()));
}

TEST_F(SavedGames, SavingKeepsThePreviousFileAndAFailedWriteLosesNothing) {
  std::string file = AsString(zv_fixtures::EmptySaveFile());
  file.replace(0, kSaveGameSlotSize, AsString(zv_fixtures::SaveSlotInUse("first", 1, 0, 0, "ONE")));
  Write(file);
  SaveGameRecord saved = DistinctRecord();
  ASSERT_EQ(SaveGame(1, &saved), 1);
  // The backup is the file as it stood just before this save, not a copy of the new one.
  EXPECT_EQ(Read("SAVEGAME.WLD.bak"), file);
  const std::string afterFirst = Read();

  // The backup cannot be written (its name is taken by a folder): nothing is replaced.
  std::filesystem::remove(File() + ".bak");
  std::filesystem::create_directory(File() + ".bak");
  saved.stState.cSeries = 3;
  // A failed backup stops the save before the real file is touched; the caller learns of it by the
  // 0.
  EXPECT_EQ(SaveGame(2, &saved), 0);
  EXPECT_EQ(Read(), afterFirst);
  // No file: saving creates none.
  std::filesystem::remove(File());
  EXPECT_EQ(SaveGame(0, &saved), 0);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(SaveGame(8, &saved), 0);
}

TEST_F(SavedGames, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
  std::string file = AsString(zv_fixtures::EmptySaveFile());
  file.replace(6 * kSaveGameSlotSize, kSaveGameSlotSize,
               AsString(zv_fixtures::SaveSlotInUse("seventh", 2, 1, 0, "SEVEN")));
  file.resize(6000);
  Write(file);
  const SaveGameRecord saved = DistinctRecord();
  // The backup of the 6,000 bytes fits under the limit, the new 6,624-byte file does not.
  int result = -1;
  // The starting value of -1 tells a save that ran and returned 0 from one that was never called.
  ASSERT_TRUE(zv_fixtures::WithFileSizeLimit(6100, [&] { result = SaveGame(0, &saved); }));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Read(), file);
  EXPECT_EQ(LoadGame(6, &record_), 1);
  // A backup is allowed, as it was complete before the new file failed. Any other name would be a
  // temporary left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "SAVEGAME.WLD" || name == "SAVEGAME.WLD.bak") << name;
  }
  // The same through the repair.
  ASSERT_TRUE(zv_fixtures::WithFileSizeLimit(
      6100, [&] { EXPECT_EQ(EnsureSaveGameFile(), SaveFileCheck::kFailed); }));
  EXPECT_EQ(Read(), file);
}

TEST_F(SavedGames, AWritableFileInAReadOnlyFolderHasItsSlotWrittenInPlace) {
  std::string file = AsString(zv_fixtures::EmptySaveFile());
  file.replace(0, kSaveGameSlotSize, AsString(zv_fixtures::SaveSlotInUse("first", 1, 0, 0, "ONE")));
  Write(file);
  const SaveGameRecord saved = DistinctRecord();
  {
    const zv_fixtures::ScopedPermissionChecks checks;
    // Root may write in a read-only folder, so without dropping that right the test would prove
    // nothing. Skipping is done inside the block, where the scoped guards still undo themselves.
    if (!checks.active()) GTEST_SKIP() << "root's permission override cannot be dropped here";
    const zv_fixtures::ScopedReadOnlyFolder locked(dir_.path());
    ASSERT_TRUE(locked.RefusesNewFiles());

    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveGame(2, &saved), 1);
    // The exact text is checked because this save succeeds without a backup, and the message is
    // how the user hears of it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "No backup of ./SAVEGAME.WLD is kept: its folder cannot take a new file "
              "(Permission denied).\n");
    const std::string after = Read();
    ASSERT_EQ(after.size(), kSaveGameFileSize);
    // An in-place write must touch its own slot alone: bytes 0 to 1655 and those from 2484 on have
    // to be unchanged.
    EXPECT_EQ(after.substr(0, 2 * kSaveGameSlotSize), file.substr(0, 2 * kSaveGameSlotSize));
    EXPECT_EQ(after.substr(3 * kSaveGameSlotSize), file.substr(3 * kSaveGameSlotSize));
    ASSERT_EQ(LoadGame(2, &record_), 1);
    EXPECT_STREQ(record_.szName, saved.szName);
    EXPECT_EQ(record_.stState.asDate[1], 2655);

    // The repair of a short file, too, is written in place.
    std::string shortFile = after;
    shortFile.resize(6000);
    // This works in the locked folder because the file already exists and is writable; only new
    // names are refused.
    Write(shortFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(EnsureSaveGameFile(), SaveFileCheck::kRepaired);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No backup of"), std::string::npos);
    EXPECT_EQ(Read().substr(0, 5796), after.substr(0, 5796));
    EXPECT_EQ(Read().substr(5796), AsString(zv_fixtures::EmptySaveSlot(7)));
  }
  EXPECT_FALSE(std::filesystem::exists(File() + ".bak"));
}

TEST_F(SavedGames, ASaveKeptThroughALinkIsWrittenThroughIt) {
  const TempDir elsewhere;
  std::string file = AsString(zv_fixtures::EmptySaveFile());
  file.replace(0, kSaveGameSlotSize, AsString(zv_fixtures::SaveSlotInUse("first", 1, 0, 0, "ONE")));
  const std::string real = elsewhere.WriteFile("mine.wld", file);
  // The game's folder holds just a link to a file elsewhere. Renaming a new file onto the link's
  // name would replace the link and leave the real save stale, so writes have to go to its target.
  std::filesystem::create_symlink(real, File());
  const SaveGameRecord saved = DistinctRecord();
  ASSERT_EQ(SaveGame(1, &saved), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  EXPECT_EQ(zv_fixtures::ReadWholeFile(real + ".bak"), file) << "the backup lies beside the file";
  ASSERT_EQ(LoadGame(1, &record_), 1);
  EXPECT_STREQ(record_.szName, saved.szName);
  EXPECT_EQ(LoadGame(0, &record_), 1);

  CreateEmptySaveGameFile();
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  EXPECT_EQ(zv_fixtures::ReadWholeFile(real), AsString(zv_fixtures::EmptySaveFile()));
  // Counts the folder's entries: one means that neither a backup nor a temporary was put beside
  // the link.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "nothing but the link in the game's folder";
}

TEST_F(SavedGames, TheFilesModeIsKept) {
  // Fixed so that the expected modes do not depend on the environment: a new file asked for with
  // 0666 ends up as 0644.
  const zv_fixtures::ScopedUmask mask(022);
  CreateEmptySaveGameFile();
  EXPECT_EQ(zv_fixtures::FileModeOf(File()), 0600u) << "created for its owner, as the game did";
  ASSERT_EQ(chmod(File().c_str(), 0666), 0);
  const SaveGameRecord saved = DistinctRecord();
  ASSERT_EQ(SaveGame(4, &saved), 1);
  // Under this umask a replacement file would not get 0666 by creation alone, so the old mode must
  // be carried over to it.
  EXPECT_EQ(zv_fixtures::FileModeOf(File()), 0666u);
  EXPECT_EQ(zv_fixtures::FileModeOf(File() + ".bak"), 0644u) << "a new backup is a copy's mode";
  ASSERT_EQ(chmod(File().c_str(), 0640), 0);
  CreateEmptySaveGameFile();
  // Emptying an existing file keeps its mode too; 0600 applies when the file is new.
  EXPECT_EQ(zv_fixtures::FileModeOf(File()), 0640u);
}

TEST_F(SavedGames, RecordOfTheRunningCampaignAndBack) {
  stCampaignState.cSeries = 4;
  std::snprintf(aPilotEntriesList[8].szName, kPilotNameSize, "HOLT");
  SaveGameRecord record;
  BuildSaveGameRecord(&record, "my game");
  EXPECT_STREQ(record.szName, "my game");
  EXPECT_EQ(record.bInUse, 1);
  // Wipes the live state, so the values checked below can only have come from the record.
  InitCampaignState();
  ApplySaveGameRecord(&record);
  EXPECT_EQ(stCampaignState.cSeries, 4);
  EXPECT_STREQ(aPilotEntriesList[8].szName, "HOLT");
  // The pointer must lead to the live roster and not into the record, which is a local that ends
  // with this test.
  EXPECT_EQ(stCampaignState.pPlayer, &aPilotEntriesList[8]);
}

}  // namespace
