// FM Towns data: how the installation is recognised, its built-in install table, and the
// reading of its executable.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/campaign/game_entry.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/install_table.h"
#include "port/editions/towns.h"
#include "port/editions/towns_executable.h"
#include "port/paths.h"
#include "port/program_entry.h"
#include "port/whole_file.h"

namespace {

int nUsingTownsData = -1;  // the remembered answer, -1 until a MODULE.000 was read

// The edition has no install file: file index k names the k-th file (id k + 1), " " an id that
// names no file.
constexpr const char* kTownsInstallNames[] = {
    "FONTS.FNT",    "SCRAMBLE.VGA", "PILOTANM.VGA", "OBJECTS.VGA",  "BRIEFING.VGA", "RECROOM.VGA",
    "TALKING.VGA",  "MUSIC.MID",    "COCKPIT.VGA",  "TITLES.VGA",   "BRIEFING.000", "WINGMEN.VGA",
    "PLANETS.VGA",  "COMMUNIC.DAT", "ARROW.VGA",    "MODULE.000",   "SAVEGAME.WLD", "PCSHIP.V00",
    "PCSHIP.V01",   "PCSHIP.V02",   "PCSHIP.V03",   "PCSHIP.V04",   "SHIPTYPE.V00", "SHIPTYPE.V01",
    "SHIPTYPE.V02", "SHIPTYPE.V03", "SHIP.V04",     "SHIP.V05",     "SHIP.V06",     "SHIP.V07",
    "SHIP.V08",     "SHIPTYPE.V09", "SHIPTYPE.V10", "SHIPTYPE.V11", "SHIPTYPE.V12", "SHIPTYPE.V13",
    "SHIP.V14",     "SHIP.V15",     "SHIP.V16",     "SHIP.V17",     "SHIP.V18",     " ",
    "SHIP.V20",     "SHIP.V21",     " ",            " ",            " ",            " ",
    " ",            " ",            " ",            "SHIPTYPE.V29", "MODULE.001",   " ",
    " ",            " ",            "SUPERTM.DRV",  "TM.DRV",       "CAMP.000",     "ZVMOTEX.TIM",
    "INTRO1.DAT",   "CAMP.001",     "BRIEFING.001", "MIDGAME.V00",  "MIDGAME.V01",  "MIDGAME.V02",
    "MIDGAME.V03",  "MIDGAME.V04",  "MIDGAME.V05",  " ",            " ",            "SERIES.VGA",
    "MODULE.002",   "BRIEFING.002", "CAMP.002",     "TITLE1.VGA",
};
constexpr int kTownsInstallEntries = sizeof kTownsInstallNames / sizeof kTownsInstallNames[0];
static_assert(kTownsInstallEntries == 76, "the FM Towns install table has 76 files");
// One record in front for id 0 and one empty record that ends the table.
constexpr int kTownsInstallRecords = kTownsInstallEntries + 2;

// Opens "GAMEDAT/<name>", else "<name>": a descriptor or -1.
int OpenEditionFile(const char* name) {
  for (const char* folder : {"GAMEDAT/", ""}) {
    char wanted[kSdlPathSize];
    char path[kSdlPathSize];
    std::snprintf(wanted, sizeof wanted, "%s%s", folder, name);
    if (!SdlResolvePath(wanted, path, sizeof path)) continue;
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) return descriptor;
  }
  return -1;
}

}  // namespace

int SdlUsingTownsData() {
  if (nUsingTownsData >= 0) return nUsingTownsData;
  const int module = OpenEditionFile("MODULE.000");
  // Without a MODULE.000 nothing is known yet; the question comes again once it can be read.
  if (module < 0) return 0;
  uint8_t head[8];
  ssize_t got = 0;
  do {
    got = read(module, head, sizeof head);
  } while (got < 0 && errno == EINTR);
  close(module);
  // The first section's type, the high byte of its table entry, is 2 in this edition only.
  if (got != static_cast<ssize_t>(sizeof head) || head[7] != 2) {
    nUsingTownsData = 0;
    return 0;
  }
  const int communication = OpenEditionFile("COMMUNIC.JAT");
  if (communication < 0) {
    nUsingTownsData = 0;
    return 0;
  }
  const off_t length = lseek(communication, 0, SEEK_END);
  close(communication);
  nUsingTownsData = length > 0 ? 1 : 0;
  return nUsingTownsData;
}

void SdlResetTownsData() { nUsingTownsData = -1; }

const char* SdlTownsInstallName(int32_t index) {
  if (index < 0 || index >= kTownsInstallEntries) return nullptr;
  const char* name = kTownsInstallNames[index];
  return name[0] == ' ' ? nullptr : name;
}

void SdlLoadTownsInstallTable() {
  auto* table = static_cast<DiskFileRecord*>(
      AllocateGuardedMemory(kTownsInstallRecords * sizeof(DiskFileRecord)));
  if (table == nullptr) {
    SdlReportFailure("Unable to allocate FM Towns file table");
    std::exit(1);
  }
  for (int k = 0; k < kTownsInstallEntries; ++k) {
    DiskFileRecord& record = table[k + 1];
    std::snprintf(record.szFileName, sizeof record.szFileName, "%s", kTownsInstallNames[k]);
    record.bDiskNumber = 1;
    record.bFileId = static_cast<uint8_t>(k + 1);
  }
  ReleaseInstallTable();
  pDiskFileRecords = table + 1;
  nDiskFileRecordCount = kTownsInstallRecords - 1;
  bCurrentRunningFromHardDiskFlag = 1;
}

TownsExecutableRead SdlLoadTownsExecutable(const char* path, std::vector<uint8_t>* bytes) {
  switch (SdlReadBoundedFile(path, kTownsExecutableSize, kTownsExecutableSize, bytes)) {
    case SdlBoundedRead::kRead:
      break;
    case SdlBoundedRead::kCannotOpen:
      return TownsExecutableRead::kMissing;
    case SdlBoundedRead::kWrongSize:
    case SdlBoundedRead::kFailed:
      return TownsExecutableRead::kUnsupported;
  }
  if ((*bytes)[0] != 'P' || (*bytes)[1] != '3') {
    bytes->clear();
    return TownsExecutableRead::kUnsupported;
  }
  return TownsExecutableRead::kLoaded;
}
