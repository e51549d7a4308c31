// The disk prompt's box on the game screen, drawn through the prompt's text context.
#pragma once

#include <cstdint>

#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/disk_prompt.h"

extern TextContext stDiskPromptTextContext;  // the prompt's text: centred, black on clear colour
extern Viewport stDiskPromptViewport;        // the screen view the prompt's context draws into

// Makes the prompt's text context (a copy of the default one on a screen-sized viewport,
// centred, font 1, black on the clear colour) and measures it: the pixel width of the
// translated "Press any key when ready" (up to 320) and the font's line height. The current
// context stays the one that was current.
void PrepareDiskPromptTextContext(int32_t* textWidth, int32_t* lineHeight);
// Makes the prompt's context current and saves the screen under the box: false (and nothing
// changed) when there is no screen to draw the box on.
bool OpenDiskPromptBox(const DiskPromptBounds* bounds);
// Clears the box, draws its border and kDiskPromptBoxText with the disk number, and shows it.
void DrawDiskPromptBox(const DiskPromptBounds* bounds, int32_t disk);
// Puts the saved screen back (or clears the box when nothing was saved) and shows it.
void RestoreDiskPromptScreen(const DiskPromptBounds* bounds);
// Gives the borrowed buffer back cleared (or frees the viewport of the box's size) and makes
// the previous text context current.
void CloseDiskPromptBox(const DiskPromptBounds* bounds);
// The prompt's context and viewport back to the program start.
void ResetDiskPromptScreen();
