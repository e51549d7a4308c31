// Fuzz target of the installation's own files: the input is a whole installation folder (the
// files of fuzz_archive.h), written afresh for each input. Its files are read in the order the
// game's entry and start-up read them: INSTALL.DAT in GAMEDAT into the install table (the FM
// Towns edition's built-in table when MODULE.000 and COMMUNIC.JAT say so), the DOS-data and FM
// Towns tests, the expansions' check, the palette file and the pilots' speech of every speech
// set. The table must hold what the file gave within its records, the expansions' check must
// leave the packet error alone, a refused palette must leave the palette as it was and an
// accepted one hold the file's colours, and each speech line must be the file's line.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_archive.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_screen.h"
#include "game/campaign/game_entry.h"
#include "game/cockpit/comm_menu.h"
#include "game/flight/pilot_speech.h"
#include "game/render/frame_layer.h"
#include "game/runtime/data_file.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/install_table.h"
#include "port/editions/data_editions.h"
#include "port/editions/towns.h"
#include "port/paths.h"

namespace {

constexpr uint32_t kPaletteOffset = 48;
constexpr uint32_t kPaletteBytes = 768;
constexpr int32_t kTownsTableRecords = 76;

std::string sFuzzFolder;

// The bytes of a file of the current folder found as the game finds it; false when none.
bool ReadResolved(const char* name, std::string* bytes) {
  char path[kSdlPathSize];
  struct stat status;
  if (!SdlResolvePath(name, path, sizeof path) || stat(path, &status) != 0 ||
      !S_ISREG(status.st_mode)) {
    return false;
  }
  return zv_fixtures::ReadFuzzFile(path, bytes);
}

bool Terminated(const DiskFileRecord& record) {
  return std::memchr(record.szFileName, '\0', sizeof record.szFileName) != nullptr;
}

// The table against INSTALL.DAT: every record ends its name, the last one ends the table, and
// each id the file lists holds the name of its last record (where no edition rule renames it).
void CheckInstallTable(const std::string& file, bool dosData) {
  if (pDiskFileRecords == nullptr) std::abort();
  std::map<int, std::string> named;
  int highest = 0;
  for (size_t at = 0; at + 16 <= file.size() && file[at] != '\0'; at += 16) {
    const int id = static_cast<uint8_t>(file[at + 15]);
    if (id == kDiskFileSkippedId) continue;
    named[id] = std::string(file.c_str() + at, strnlen(file.c_str() + at, 12));
    if (id > highest) highest = id;
  }
  if (nDiskFileRecordCount != (highest > 85 ? highest : 85) + 1) std::abort();
  for (int32_t index = -1; index < nDiskFileRecordCount; ++index) {
    if (!Terminated(pDiskFileRecords[index])) std::abort();
    if (index < highest && pDiskFileRecords[index].szFileName[0] == '\0') std::abort();
  }
  if (pDiskFileRecords[nDiskFileRecordCount - 1].szFileName[0] != '\0') std::abort();
  for (const auto& [id, name] : named) {
    const int32_t index = id - 1;
    if (dosData && index >= 36 && index <= 84) continue;
    if (index >= 72 && index <= 75) continue;
    if (name != pDiskFileRecords[index].szFileName) std::abort();
  }
}

void CheckTownsTable() {
  if (pDiskFileRecords == nullptr || nDiskFileRecordCount < kTownsTableRecords) std::abort();
  for (int32_t index = 0; index < kTownsTableRecords; ++index) {
    const char* name = SdlTownsInstallName(index);
    if (!Terminated(pDiskFileRecords[index]) ||
        (name != nullptr && std::strcmp(name, pDiskFileRecords[index].szFileName) != 0)) {
      std::abort();
    }
  }
}

void ReadPalette(PaletteRgbWords (&palette)[256]) {
  for (int i = 0; i < 256; ++i) GetPaletteEntryAsWords(i, &palette[i]);
}

void CheckPalette() {
  PaletteRgbWords before[256];
  ReadPalette(before);
  std::string file;
  const bool whole = ReadResolved("game.pal", &file) && file.size() >= kPaletteOffset + kPaletteBytes;
  const int loaded = LoadPaletteTripletsFile("game.pal");
  if (loaded != (whole ? 1 : 0)) std::abort();
  PaletteRgbWords after[256];
  ReadPalette(after);
  for (int i = 0; i < 256; ++i) {
    PaletteRgbWords wanted = before[i];
    if (whole) {
      const auto* rgb = reinterpret_cast<const uint8_t*>(file.data()) + kPaletteOffset + 3 * i;
      wanted = {rgb[0], rgb[1], rgb[2]};
    }
    if (after[i].red != wanted.red || after[i].green != wanted.green || after[i].blue != wanted.blue) {
      std::abort();
    }
  }
}

// Each set's lines are the file's 80-byte lines up to the first one it does not hold whole.
void CheckPilotSpeech() {
  std::string file;
  const bool found = ReadResolved(DiskFileName(kCommunicationFile), &file);
  for (int16_t face = 0; face < kSpeechSetCount; ++face) {
    get_pilot_talk(face);
    bool ended = false;
    for (int line = 0; line < kSpeechLineCount; ++line) {
      const char* text = aapszPilotSpeeches[face][line];
      const size_t at = static_cast<size_t>(face) * kSpeechSetBytes + static_cast<size_t>(line) * kSpeechLineBytes;
      ended = ended || !found || file.size() < at + kSpeechLineBytes;
      if (ended != (text == nullptr)) std::abort();
      if (text != nullptr && std::string(file.c_str() + at, strnlen(file.c_str() + at, kSpeechLineBytes)) != text) {
        std::abort();
      }
    }
  }
}

void ResetInstallation() {
  ReleasePilotSpeeches();
  ReleaseCommPortraits();
  ReleaseInstallTable();
  SdlResetDataEditions();
  // The disk prompt would wait for a key for every file whose disk marker is missing.
  bCurrentRunningFromHardDiskFlag = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sFuzzFolder = zv_fixtures::EnterFuzzFolder("zv-installation-fuzz");
  // A speech file that fails shows its message on the screen.
  zv_fixtures::UseOffDisplayScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::WriteFuzzArchive("zv", zv_fixtures::ReadFuzzArchive(data, size));
  if (chdir("zv") != 0) std::abort();
  ResetInstallation();

  const bool entered = EnterGameDataFolder() != 0;
  std::string installDat;
  const bool towns = SdlUsingTownsData() != 0;
  // A missing or unreadable INSTALL.DAT ends the program, as it must.
  if (towns || ReadResolved("install.dat", &installDat)) {
    LoadInstallDat();
    if (towns) {
      CheckTownsTable();
    } else {
      CheckInstallTable(installDat, SdlUsingDosData() != 0);
    }
    if (FindDiskFileRecord(-2) != nullptr || FindDiskFileRecord(nDiskFileRecordCount) != nullptr) {
      std::abort();
    }
  }
  if (entered) LeaveGameDataFolder();
  SdlUsingDosData();

  nPacketError = 12345;
  SdlHasDarkwake(1);
  SdlHasDarkwake(2);
  if (nPacketError != 12345) std::abort();

  const bool inGameData = EnterGameDataFolder() != 0;
  CheckPalette();
  if (pDiskFileRecords != nullptr) CheckPilotSpeech();
  if (inGameData) LeaveGameDataFolder();

  ResetInstallation();
  if (chdir(sFuzzFolder.c_str()) != 0) std::abort();
  return 0;
}
