// Stand-in for the disk prompt's box until text contexts and viewports are built: nothing is
// drawn or saved, and the measure is empty.
#include "game/runtime/disk_prompt_screen.h"

void PrepareDiskPromptTextContext(int32_t* textWidth, int32_t* lineHeight) {
  *textWidth = 0;
  *lineHeight = 0;
}

void OpenDiskPromptBox(const DiskPromptBounds*) {}
void DrawDiskPromptBox(const DiskPromptBounds*, int32_t) {}
void RestoreDiskPromptScreen(const DiskPromptBounds*) {}
void CloseDiskPromptBox(const DiskPromptBounds*) {}
