// The disk prompt's box on the game screen, drawn through the prompt's text context.
#pragma once

#include <cstdint>

#include "game/runtime/disk_prompt.h"

// Makes the prompt's text context (a copy of the default one on a screen-sized viewport,
// centred, font 1, black on the clear colour) and measures it: the pixel width of the
// translated "Press any key when ready" (up to 320) and the font's line height.
void PrepareDiskPromptTextContext(int32_t* textWidth, int32_t* lineHeight);
// Makes the prompt's context current and saves the screen under the box.
void OpenDiskPromptBox(const DiskPromptBounds* bounds);
// Clears the box, draws its border and kDiskPromptBoxText with the disk number.
void DrawDiskPromptBox(const DiskPromptBounds* bounds, int32_t disk);
// Puts the saved screen back (or clears the box when nothing was saved).
void RestoreDiskPromptScreen(const DiskPromptBounds* bounds);
// Gives the borrowed buffer back and makes the previous text context current.
void CloseDiskPromptBox(const DiskPromptBounds* bounds);
