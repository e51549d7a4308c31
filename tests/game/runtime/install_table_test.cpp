// The install table from INSTALL.DAT: its size and placeholders, skipped and repeated ids, the
// DOS release's completion, the graphics-extension rewrite and a missing file.
#include "game/runtime/install_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "fixtures/installation.h"
#include "fixtures/temp_dir.h"
#include "port/editions/data_editions.h"

namespace {

using zv_fixtures::InstallRecord;

// Loads the global install table from a synthetic installation and reads it back through the
// lookups, whose index is one lower than the file id stored in INSTALL.DAT. Load writes the files,
// enters GAMEDAT and only then reads the table, since the file is looked for in the current
// folder. ScannedLength walks the result as far as the first empty name. The table and the edition
// state are global, so TearDown clears both for the next test.
class InstallTable : public ::testing::Test {
 protected:
  void SetUp() override { SdlResetDataEditions(); }
  void TearDown() override {
    cwd_.reset();
    ReleaseInstallTable();
    SdlResetDataEditions();
  }
  // Writes an installation of the edition with the given INSTALL.DAT, enters its GAMEDAT and
  // loads the table.
  void Load(const std::vector<InstallRecord>& records,
            zv_fixtures::Edition edition = zv_fixtures::Edition::kReRelease) {
    const std::string root = zv_fixtures::WriteInstallation(temp_, "game", edition);
    temp_.WriteFile("game/GAMEDAT/INSTALL.DAT", zv_fixtures::AsString(zv_fixtures::BuildInstallDat(records)));
    // The old scope ends before the new one is built. Assigned directly, the new one would be
    // built first and the old one's return to its earlier folder would undo the change.
    cwd_.reset();
    cwd_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root + "/GAMEDAT");
    // A fatal assertion leaves just this function; the calling test carries on.
    ASSERT_EQ(LoadInstallDat(), 0);
  }
  // The table as scanning code sees it: names up to the first empty one.
  int32_t ScannedLength() {
    // The walk starts at 0, so the record at -1 is not counted. The bound on the index comes first
    // and keeps a table without an empty name from being read past its end.
    int32_t index = 0;
    while (index < nDiskFileRecordCount && pDiskFileRecords[index].szFileName[0] != '\0') ++index;
    return index;
  }

  zv_fixtures::TempDir temp_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> cwd_;
};

using InstallTableDeathTest = InstallTable;

TEST_F(InstallTable, HighestIdSetsTheLengthWithPlaceholders) {
  Load({{"FIRST.DAT", 1, 0, 0}, {"SHIP.V19", 2, 2, 7}, {"LAST.DAT", 3, 0, 40}});
  // 87 records: index -1 and 0 to 85, the last one empty.
  EXPECT_EQ(nDiskFileRecordCount, 86);
  EXPECT_STREQ(DiskFileName(-1), "FIRST.DAT");
  EXPECT_STREQ(DiskFileName(6), "SHIP.V19");
  // The lookup index is 6, yet the record keeps its own file id 7.
  EXPECT_EQ(FindDiskFileRecord(6)->bDiskNumber, 2);
  EXPECT_EQ(FindDiskFileRecord(6)->bGroupCode, 2);
  EXPECT_EQ(FindDiskFileRecord(6)->bFileId, 7);
  // Gaps hold a single space, not an empty name, so a scan passes over them and reaches index 39.
  EXPECT_STREQ(DiskFileName(0), " ");
  EXPECT_STREQ(DiskFileName(38), " ");
  EXPECT_STREQ(DiskFileName(39), "LAST.DAT");
  EXPECT_EQ(pDiskFileRecords[40].szFileName[0], '\0');
  EXPECT_EQ(ScannedLength(), 40);
  EXPECT_EQ(FindDiskFileRecord(86), nullptr);
  EXPECT_EQ(FindDiskFileRecord(-2), nullptr);
  EXPECT_STREQ(DiskFileName(86), "");
}

TEST_F(InstallTable, SkippedAndRepeatedIdsAndNamesWithoutTerminator) {
  // Id 255 adds no record and does not stretch the table. Of two records with id 3 the later one
  // wins. The 12-character name fills its field, so the loader has to end it itself.
  Load({{"SKIPPED.DAT", 1, 0, 255},
        {"OLD.DAT", 1, 0, 3},
        {"NEW.DAT", 1, 0, 3},
        {"TWELVECHARSX", 1, 0, 100}});
  EXPECT_STREQ(DiskFileName(2), "NEW.DAT");
  // The highest id is 100, not 255.
  EXPECT_EQ(nDiskFileRecordCount, 101);
  EXPECT_STREQ(DiskFileName(99), "TWELVECHARSX");
}

TEST_F(InstallTable, DosDataIsCompletedWithoutGaps) {
  std::vector<InstallRecord> records;
  // Ids 0 to 72 fill indices -1 to 71. Completion then replaces some of them, such as index 36,
  // and adds entries up to 84, with a placeholder at 76.
  for (uint8_t id = 0; id <= 72; ++id) records.push_back({"FILE" + std::to_string(id) + ".DAT", 1, 0, id});
  Load(records, zv_fixtures::Edition::kDos);
  EXPECT_EQ(ScannedLength(), 85);
  EXPECT_STREQ(DiskFileName(36), "SHIPTYPE.V14");
  EXPECT_STREQ(DiskFileName(72), "MODULE.002");
  EXPECT_STREQ(DiskFileName(76), " ");
  EXPECT_STREQ(DiskFileName(82), "COMMDW2.DAT");
  EXPECT_STREQ(DiskFileName(84), "MIDGAME.V08");
  EXPECT_EQ(FindDiskFileRecord(84)->bGroupCode, 6);
  EXPECT_EQ(FindDiskFileRecord(84)->bFileId, 85);
}

TEST_F(InstallTable, OtherEditionsAreNotCompleted) {
  // The highest id is again 72, so it is the edition, not the table's length, that decides on
  // completion.
  Load({{"A.DAT", 1, 0, 0}, {"B.DAT", 1, 0, 72}});
  EXPECT_EQ(ScannedLength(), 72);
  EXPECT_EQ(pDiskFileRecords[72].szFileName[0], '\0');
}

TEST_F(InstallTable, GraphicsExtensionsAreRewritten) {
  struct Case {
    int32_t type;
    const char* ship;
    const char* pcship;
  };
  // Type 3 gives t, type 1 gives e, and 0 and 2 give v, in lower case even where the name had V.
  // The digits stay.
  for (Case c : {Case{3, "SHIP.t19", "PCSHIP.t05"}, Case{1, "SHIP.e19", "PCSHIP.e05"},
                 Case{0, "SHIP.v19", "PCSHIP.v05"}, Case{2, "SHIP.v19", "PCSHIP.v05"}}) {
    // The table of the previous pass is released first, as Load runs several times in this one
    // test.
    ReleaseInstallTable();
    Load({{"SHIP.V19", 1, 0, 1}, {"PCSHIP.v05", 1, 0, 2}, {"GAME.PAL", 1, 0, 3}, {"NOEXT", 1, 0, 4}});
    EXPECT_EQ(RewriteDiskFileGraphicsExtensions(c.type), 0);
    EXPECT_STREQ(DiskFileName(0), c.ship) << c.type;
    EXPECT_STREQ(DiskFileName(1), c.pcship) << c.type;
    EXPECT_STREQ(DiskFileName(2), "GAME.PAL") << c.type;
    EXPECT_STREQ(DiskFileName(3), "NOEXT") << c.type;
  }
}

TEST(InstallTableNames, FillGraphicSuffixWritesExactlyTheDigits) {
  struct Case {
    const char* name;
    uint32_t number;
    int32_t digits;
    const char* expected;
  };
  // Everything after the first dot is replaced by exactly that many digits: 7 in two digits is 07,
  // and 1234 in three keeps its last three, 234. A name without a dot stays as it is.
  const Case cases[] = {
      {"DISK.000", 3, 3, "DISK.003"},   {"DISK.000", 255, 3, "DISK.255"},
      {"DISK.000", 1234, 3, "DISK.234"}, {"SHIP.V19", 7, 2, "SHIP.07"},
      {"A.B.C", 5, 1, "A.5"},            {"NODOT", 5, 3, "NODOT"},
  };
  for (const Case& c : cases) {
    char name[16];
    std::strcpy(name, c.name);
    FillGraphicSuffix(name, c.number, c.digits);
    EXPECT_STREQ(name, c.expected) << c.name << " " << c.number;
  }
}

TEST_F(InstallTableDeathTest, MissingFileEndsTheRunAsAFailure) {
  // The file is opened relative to the current folder, so an empty folder is enough to make it
  // missing.
  zv_fixtures::ScopedCurrentDir empty(temp_.MakeDir("empty"));
  EXPECT_EXIT(LoadInstallDat(), ::testing::ExitedWithCode(1), "Unable to open INSTALL.DAT");
}

}  // namespace
