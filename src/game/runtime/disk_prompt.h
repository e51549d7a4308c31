// Disk prompts: the check for a file's disk marker and the prompt that waits until it is there.
#pragma once

#include <cstdint>

struct DiskPromptBounds {
  int16_t left;  // inclusive, screen coordinates
  int16_t top;
  int16_t right;
  int16_t bottom;
};

extern int32_t bGraphicsActive;             // 1: prompts draw in a box on the screen, else text
extern int32_t nDiskPromptBorderColour;     // palette index of the box's border (80)
extern DiskPromptBounds stDiskPromptBounds;  // the box, centred on the screen
extern char szDiskMarkerFile[13];           // the marker looked for, "DISK.nnn" (disk nnn)

// The text drawn in the box, with the disk number.
constexpr const char* kDiskPromptBoxText = "Please insert disk %d\ninto any drive\nPress any key when ready.";
// The line written on standard output while graphics are not active.
constexpr const char* kDiskPromptLineText = "Please Insert Disk %d. Press any key to continue\n";

// 1 when the marker of the disk holding install-table file fileId opens in the current
// folder, or the game runs from the hard disk.
int OpenDiskDataFile(int32_t fileId);
// Returns once the file's disk is there, prompting and waiting for a key until it is.
void PromptInsertNumberedDisk(int32_t fileId);
// Prepares the prompt's text context and box and turns graphics prompts on: 0.
int InitializeDiskPromptTextContext();
// The prompts' state back to the program start (text prompts, the marker of disk 0).
void ResetDiskPrompts();
// The box for a text width and a font line height: three lines and a 5-pixel margin, centred.
DiskPromptBounds ComputeDiskPromptBounds(int32_t textWidth, int32_t lineHeight);
