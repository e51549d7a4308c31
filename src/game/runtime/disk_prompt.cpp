// Disk prompts: disk marker files in GAMEDAT and the prompt loop.
#include "game/runtime/disk_prompt.h"

#include <unistd.h>

#include <cstdio>

#include "game/campaign/game_entry.h"
#include "game/input/key_wait.h"
#include "game/runtime/disk_prompt_screen.h"
#include "game/runtime/install_table.h"
#include "port/paths.h"

int32_t bGraphicsActive = 0;
int32_t nDiskPromptBorderColour = 80;
DiskPromptBounds stDiskPromptBounds = {0, 0, 0, 0};
char szDiskMarkerFile[13] = "DISK.000";

namespace {

bool MarkerPresent() {
  const int descriptor = SdlOpen(szDiskMarkerFile, kDosOpenRead, 0);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

int32_t DiskOf(int32_t fileId) {
  const DiskFileRecord* record = FindDiskFileRecord(fileId);
  return record != nullptr ? record->bDiskNumber : 0;
}

}  // namespace

int OpenDiskDataFile(int32_t fileId) {
  // A file id outside the install table has no disk to wait for (the game read past the
  // table); the load that follows reports the missing file.
  if (FindDiskFileRecord(fileId) == nullptr) return 1;
  FillGraphicSuffix(szDiskMarkerFile, static_cast<uint32_t>(DiskOf(fileId)), 3);
  if (MarkerPresent()) return 1;
  if (bCurrentRunningFromHardDiskFlag) return 1;
  // The game selects drive A and looks once more; drives are not selectable here, so the
  // second look is in the same folder.
  return MarkerPresent() ? 1 : 0;
}

void PromptInsertNumberedDisk(int32_t fileId) {
  if (OpenDiskDataFile(fileId)) return;
  const int32_t disk = DiskOf(fileId);
  if (bGraphicsActive && OpenDiskPromptBox(&stDiskPromptBounds)) {
    bool found;
    do {
      DrawDiskPromptBox(&stDiskPromptBounds, disk);
      WaitForInputKey();
      found = OpenDiskDataFile(fileId) != 0;
      RestoreDiskPromptScreen(&stDiskPromptBounds);
    } while (!found);
    CloseDiskPromptBox(&stDiskPromptBounds);
    return;
  }
  do {
    std::printf(kDiskPromptLineText, disk);
    // The prompt must be on the screen before the wait starts.
    std::fflush(stdout);
    WaitForInputKey();
  } while (!OpenDiskDataFile(fileId));
}

DiskPromptBounds ComputeDiskPromptBounds(int32_t textWidth, int32_t lineHeight) {
  DiskPromptBounds bounds;
  bounds.left = static_cast<int16_t>(160 - (textWidth + 10) / 2);
  bounds.top = static_cast<int16_t>(100 - (3 * lineHeight + 3) / 2);
  bounds.right = static_cast<int16_t>(bounds.left + textWidth + 10);
  bounds.bottom = static_cast<int16_t>(bounds.top + 3 * lineHeight + 3);
  return bounds;
}

void ResetDiskPrompts() {
  bGraphicsActive = 0;
  nDiskPromptBorderColour = 80;
  stDiskPromptBounds = DiskPromptBounds{0, 0, 0, 0};
  std::snprintf(szDiskMarkerFile, sizeof szDiskMarkerFile, "DISK.000");
  ResetDiskPromptScreen();
}

int InitializeDiskPromptTextContext() {
  nDiskPromptBorderColour = 80;
  int32_t textWidth = 0;
  int32_t lineHeight = 0;
  PrepareDiskPromptTextContext(&textWidth, &lineHeight);
  stDiskPromptBounds = ComputeDiskPromptBounds(textWidth, lineHeight);
  bGraphicsActive = 1;
  return 0;
}
