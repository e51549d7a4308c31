// The expansion rules: the second expansion's files, saved-game names, ships, pilots and disguise,
// the check of an expansion's saved game and the transfer of a base-game pilot.
#include "port/expansion_rules.h"

#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/campaign/saved_games.h"
#include "game/flight/mission_data.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_file.h"
#include "game/runtime/packet_load.h"
#include "port/autosave.h"
#include "port/editions/data_editions.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_flight.h"

// Switches the game's shared tables and checks to the expansion being played. The launch settings
// choose file and saved-game names, while nCampaignDataSet equal to 2 brings in the second
// expansion's ships and allows the disguise. SdlSetCampaignShips saves the replaced records on the
// way in and puts them back on the way out, so it has to run after the data set changes. Saved
// games are checked against the expansion's own series table, and a pilot transfer builds a fresh
// campaign around the old roster and awards.
uint8_t bSdlDw2Disguised = 0;

namespace {

constexpr int32_t kDw2EnemyFighter = 14;  // the record the second expansion's fighter replaces
constexpr int32_t kDisguiseShipType = 10;  // the captured fighter the player flies
constexpr size_t kReplacedRecordBytes = 135;
constexpr int kReplacementMountCount = 6;
constexpr size_t kSeriesTableBytes = 1170;  // 13 records of 90 bytes
constexpr int32_t kTransferSeries = 1;
constexpr int32_t kTransferMission = 0;
constexpr int32_t kFirstExpansionLastSeries = 8;
constexpr int32_t kSecondExpansionLastSeries = 9;
constexpr int32_t kHighestPlayerShipType = 3;
constexpr size_t kMedalAndRibbonCount = kMedalCount + kRibbonCount;  // state bytes 12 to 28

// A table entry is renamed only if it holds this id at this index, so a table laid out differently
// is left alone.
struct FileSlot {
  int index;
  uint8_t id;
  const char* dw2Name;
  const char* dw15Name;
};
const FileSlot kDw2FileSlots[] = {
    {72, 73, "MODULE.002", "MODULE.015"},
    {73, 74, "BRIEFING.002", "BRIEFING.015"},
    {74, 75, "CAMP.002", "CAMP.015"},
    {75, 76, "TITLE1.VGA", "TITL15.VGA"},
};

struct Mount {
  int32_t type;
  int16_t hardpoint;
  uint8_t state;
};
const Mount kFighterMounts[kReplacementMountCount] = {{25, 41, 0}, {25, 44, 0}, {26, 21, 0},
                                                      {26, 30, 0}, {29, 31, 0}, {29, 31, 1}};
const Mount kRecord10Mounts[kReplacementMountCount] = {{26, 61, 0}, {26, 62, 0}, {28, 59, 0},
                                                       {28, 60, 1}, {29, 56, 1}, {29, 58, 1}};
constexpr const char* kDw2FighterName = "Thova";
constexpr const char* kDw2AceName = "Vhessir";

struct ReplacementPilot {
  int entry;
  const char* name;
  const char* callSign;
};
const ReplacementPilot kDw2Pilots[] = {{2, "PRAVEK", "VYKE"}, {5, "FORTHALEN", "KARNASHE"}};

// What the second expansion's ships replaced while they are in.
bool bDw2ShipsActive = false;
uint8_t abSavedRecord14[kObjectTypeRecordSize];
uint8_t abSavedRecord10Loadout[kShipWeaponLoadoutSize];
// Keeps the name pointers, not the text, so the original strings have to stay alive.
const char* apszSavedAceNames[kEnemyAceCount];

// Copies the first 135 bytes of a record image over record 14, keeping the record's current
// animation-table pointer (the shape pointers lie beyond the copied bytes).
void CopyOverRecord14(const uint8_t* image) {
  // Read before the copy, because the copied 135 bytes would overwrite it.
  const int32_t* kept = GetObjectTypeAnimTable(kDw2EnemyFighter);
  std::memcpy(aObjectTypeData[kDw2EnemyFighter].abBytes, image, kReplacedRecordBytes);
  SetObjectTypeAnimTable(kDw2EnemyFighter, kept);
}

void WriteMounts(int32_t type, const Mount (&mounts)[kReplacementMountCount]) {
  SetObjectTypeField(type, kOtMountCount, kReplacementMountCount);
  for (int m = 0; m < kWeaponMountCount; ++m) {
    // Mounts past the sixth are written as zeros, so nothing of the ship's former loadout stays in
    // the record.
    const Mount mount = m < kReplacementMountCount ? mounts[m] : Mount{0, 0, 0};
    SetObjectTypeFieldAt(type, kOtMountType, m, mount.type);
    SetObjectTypeFieldAt(type, kOtMountHardpoint, m, mount.hardpoint);
    SetObjectTypeFieldAt(type, kOtMountState, m, mount.state);
  }
}

// Saves first and overwrites after. A second run without DeactivateDw2Ships between would save the
// replacements as the originals; SdlSetCampaignShips prevents that with bDw2ShipsActive.
void ActivateDw2Ships() {
  std::memcpy(abSavedRecord14, aObjectTypeData[kDw2EnemyFighter].abBytes, kObjectTypeRecordSize);
  // Only the weapon part of record 10 is saved, since WriteMounts changes nothing else there.
  std::memcpy(abSavedRecord10Loadout, aObjectTypeData[kDisguiseShipType].abBytes + kObjectTypeWeaponsOffset,
              kShipWeaponLoadoutSize);
  for (int ace = 0; ace < kEnemyAceCount; ++ace) apszSavedAceNames[ace] = apszMazrukaiAceNames[ace];

  const int32_t t = kDw2EnemyFighter;
  SetObjectTypeName(t, kDw2FighterName);
  SetObjectTypeField(t, kOtClass, kClassFighter);
  SetObjectTypeField(t, kOtRadius, 140);
  SetObjectTypeField(t, kOtMass, 140);
  SetObjectTypeField(t, kOtScale, 1024);
  SetObjectTypeField(t, kOtRecharge, 4);
  SetObjectTypeField(t, kOtFuel, 200000);
  SetObjectTypeField(t, kOtDamagePoints, 6);
  SetObjectTypeField(t, kOtShockWave, 6000);
  SetObjectTypeField(t, kOtMaxSpeed, 33);
  SetObjectTypeField(t, kOtCruiseSpeed, 20);
  SetObjectTypeField(t, kOtAcceleration, 716);
  SetObjectTypeField(t, kOtYawRate, 8);
  SetObjectTypeField(t, kOtPitchRate, 8);
  SetObjectTypeField(t, kOtRollRate, 16);
  SetObjectTypeField(t, kOtSpinResistance, 1200);
  WriteMounts(t, kFighterMounts);
  // The first two values are the shields, 150 and 180; the other four are the armour, 160, 170,
  // 150 and 150.
  const int16_t protection[6] = {150, 180, 160, 170, 150, 150};
  for (int i = 0; i < 2; ++i) SetObjectTypeFieldAt(t, kOtShield, i, protection[i]);
  for (int i = 0; i < 4; ++i) SetObjectTypeFieldAt(t, kOtArmour, i, protection[2 + i]);

  WriteMounts(kDisguiseShipType, kRecord10Mounts);
  // The reference writes through to the table, so each ace gets the same name.
  for (const char*& name : apszMazrukaiAceNames) name = kDw2AceName;
}

void DeactivateDw2Ships() {
  // The whole record was saved, but only its first 135 bytes return; the shape pointers behind
  // them stay as they are now.
  CopyOverRecord14(abSavedRecord14);
  std::memcpy(aObjectTypeData[kDisguiseShipType].abBytes + kObjectTypeWeaponsOffset, abSavedRecord10Loadout,
              kShipWeaponLoadoutSize);
  for (int ace = 0; ace < kEnemyAceCount; ++ace) apszMazrukaiAceNames[ace] = apszSavedAceNames[ace];
}

bool DisguiseRulesApply() { return SdlPlayingDw2() != 0; }

bool IsShipSlotIndex(int16_t slot) { return slot >= 0 && slot < kShipSlotCount; }

}  // namespace

void SdlSelectDw2Files(DiskFileRecord* table) {
  if (table == nullptr) return;
  for (const FileSlot& slot : kDw2FileSlots) {
    DiskFileRecord& record = table[slot.index];
    if (record.bFileId != slot.id) continue;
    const char* name = bLaunchDw15 ? slot.dw15Name : slot.dw2Name;
    // Copies at most one byte less than the field and pads a shorter name with zeros; the next
    // line ends a name that fills the field.
    std::strncpy(record.szFileName, name, sizeof record.szFileName - 1);
    record.szFileName[sizeof record.szFileName - 1] = '\0';
  }
}

const char* SdlSaveGameFileName() {
  // Comes before the expansion names: while the transfer state is 1, the base game's saved games
  // are the ones wanted, whatever was launched.
  if (nPilotTransferState == 1) return "SAVEGAME.WLD";
  if (bLaunchDw15) return "HALBEK.WLD";
  if (nLaunchCampaign == 2 && SdlUsingDosData()) return "TROMVEL.WLD";
  return "SAVEGAME.WLD";
}

int SdlPlayingDw2() { return nCampaignDataSet == 2 && !SdlNrvFlightActive() ? 1 : 0; }

void SdlSetCampaignShips() {
  // During such a flight the ship records stay as they are, whichever data set is chosen.
  if (SdlNrvFlightActive()) return;
  const bool wanted = nCampaignDataSet == 2;
  // Acts only on a change, so repeated calls are harmless and the saved originals are not
  // overwritten.
  if (wanted == bDw2ShipsActive) return;
  if (wanted) {
    ActivateDw2Ships();
  } else {
    DeactivateDw2Ships();
  }
  bDw2ShipsActive = wanted;
}

// The roster must reach at least entry 5. With wholeRecords 0 only names and call signs change and
// the pilots' numbers stay, which is what SdlTransferPilot needs for a roster it has just copied.
void SdlSetDw2Pilots(PilotEntry* roster, int wholeRecords) {
  if (roster == nullptr) return;
  for (const ReplacementPilot& pilot : kDw2Pilots) {
    PilotEntry& entry = roster[pilot.entry];
    std::memset(entry.szName, 0, sizeof entry.szName);
    std::memset(entry.szCallSign, 0, sizeof entry.szCallSign);
    std::strncpy(entry.szName, pilot.name, sizeof entry.szName - 1);
    std::strncpy(entry.szCallSign, pilot.callSign, sizeof entry.szCallSign - 1);
    if (wholeRecords) {
      entry.nCarried28 = 3;
      entry.nRank = 2;
      entry.nSorties = 18;
      entry.nKills = 23;
      entry.nCarried36 = 3;
    }
  }
}

void SdlDw2ClearDisguise() { bSdlDw2Disguised = 0; }

// The disguise starts only when the nav point is the target, kind is not zero, and the player's
// ship in the mission header is a valid mission ship of type 10. A refusal returns 0 and leaves a
// disguise already running.
int SdlDw2StartDisguise(int16_t navPoint, int16_t target, int32_t kind) {
  if (!DisguiseRulesApply() || navPoint != target || kind == 0) return 0;
  const int32_t ship = stCurrentMissionHeader.asWords[kHeaderPlayerShip];
  if (!IsMissionShipIndex(ship)) return 0;
  if (GetMissionShipField(&aMissionShips[ship], kMsObjectType) != kDisguiseShipType) return 0;
  bSdlDw2Disguised = 1;
  return 1;
}

int SdlDw2Disguised() { return bSdlDw2Disguised; }

int SdlDw2Overlooks(int16_t searcher, int16_t candidate) {
  if (!bSdlDw2Disguised || !DisguiseRulesApply()) return 0;
  if (!IsShipSlotIndex(searcher) || candidate < 0 || candidate >= kSpaceObjectSlotCount) return 0;
  // Only an enemy searcher is fooled, and the candidate is judged by its type alone, not by its
  // side.
  return aeObjectTypeList[candidate] == kDisguiseShipType && aeShipSide[searcher] == kSideEnemy ? 1 : 0;
}

void SdlDw2DisguiseHit(int16_t object, int16_t ship) {
  if (!bSdlDw2Disguised || !DisguiseRulesApply()) return;
  if (!IsShipSlotIndex(object) || !IsShipSlotIndex(ship)) return;
  // Ends the disguise only for a type 10 object on the player's side paired with an enemy ship;
  // other pairs leave it running.
  if (aeObjectTypeList[object] == kDisguiseShipType && aeShipSide[object] == kSidePlayer &&
      aeShipSide[ship] == kSideEnemy) {
    bSdlDw2Disguised = 0;
  }
}

// Checks the fields in memory first and touches the disk only when they pass. The last test
// compares the mission with the count the expansion's file gives for that series.
int SdlValidateExpansionSave(const CampaignState* state) {
  if (state == nullptr) return 0;
  const int32_t dataSet = state->nDataSet;
  if (dataSet != 1 && dataSet != 2) return 0;
  if (!SdlHasDarkwake(dataSet)) return 0;
  // Read as unsigned, a negative series becomes 128 or more and fails the upper limit.
  const int32_t series = static_cast<uint8_t>(state->cSeries);
  const int32_t lastSeries = dataSet == 1 ? kFirstExpansionLastSeries : kSecondExpansionLastSeries;
  if (series < 1 || series > lastSeries) return 0;
  if (state->cMission < 0) return 0;
  if (static_cast<uint8_t>(state->cHistoryCount) > kSeriesHistorySize - 1) return 0;
  const bool shipAllowed = (state->nShipType >= 0 && state->nShipType <= kHighestPlayerShipType) ||
                           (dataSet == 2 && state->nShipType == kDisguiseShipType);
  if (!shipAllowed) return 0;
  const int32_t file = asCampaignPilotFiles[dataSet];
  // The size has to be exactly 1170 before the section is fetched; the fetched block is measured
  // again before it is indexed.
  if (GetPacketSize(DiskFileName(file), kCampaignSeriesSection) != static_cast<int32_t>(kSeriesTableBytes)) {
    return 0;
  }
  void* table = FetchDiskPacketRetrying(file, kCampaignSeriesSection, kLoadFlagQuiet);
  if (table == nullptr) return 0;
  int valid = 0;
  if (GetPacketByteSize(table) >= kSeriesTableBytes) {
    const auto* bytes = static_cast<const uint8_t*>(table);
    // Byte 2 of a series record is its mission count. With 90-byte records, series 3 reads byte 2
    // * 90 + 2 = 182; a count of 4 accepts missions 0 to 3.
    const int32_t missions = static_cast<int8_t>(bytes[(series - 1) * kSeriesRecordSize + 2]);
    valid = state->cMission < missions ? 1 : 0;
  }
  // Reached whether or not the mission was accepted, so the fetched table is released either way.
  ReleasePacketHandle(table);
  return valid;
}

int SdlTransferPilot(int slot, int expansion) {
  if ((expansion != 1 && expansion != 2) || !SdlHasDarkwake(expansion)) return 0;
  static SaveGameRecord record;
  // A pilot can only move up: data set 0 may go to 1 or 2, and 1 only to 2. This test stands
  // before the reset, so a refused transfer leaves the current campaign as it was.
  if (!LoadGame(slot, &record) || record.stState.nDataSet >= expansion) return 0;

  ResetCampaignData();
  // The roster, medals and ribbons are copied after the reset, which would otherwise wipe them;
  // nothing else of the old campaign is taken over.
  std::memcpy(aPilotEntriesList, record.aPilots, sizeof aPilotEntriesList);
  static_assert(sizeof stCampaignState.acMedals + sizeof stCampaignState.acRibbons == kMedalAndRibbonCount);
  std::memcpy(stCampaignState.acMedals, record.stState.acMedals, sizeof stCampaignState.acMedals);
  std::memcpy(stCampaignState.acRibbons, record.stState.acRibbons, sizeof stCampaignState.acRibbons);
  // The data set is kept twice, in the global the rules here read and in the state
  // SdlValidateExpansionSave checks on a saved game, so both must change together.
  nCampaignDataSet = static_cast<int16_t>(expansion);
  stCampaignState.nDataSet = static_cast<int16_t>(expansion);
  if (expansion == 2) SdlSetDw2Pilots(aPilotEntriesList, 0);

  CorrectPointers();
  LoadCampaignFile(expansion);
  // The transferred pilot always opens the expansion at its first mission.
  LoadMissionData(kTransferSeries, kTransferMission);
  Build_objective_list();

  bCampaignActive = 1;
  bPanRoomTransition = 0;
  bCampaignStartupMode = 0;
  nQueuedCampaignIndex = -1;
  // Leaving state 1 lets SdlSaveGameFileName answer with the expansion's own name again, so this
  // is set before the autosave.
  nPilotTransferState = 2;
  SdlResetAutosave();
  SdlAutosaveCampaign();
  return 1;
}

// Clears the flags without writing the saved records back. It fits only when the ship tables hold
// their originals, because the next switch to data set 2 saves whatever they contain.
void SdlResetExpansionRules() {
  bDw2ShipsActive = false;
  bSdlDw2Disguised = 0;
}
