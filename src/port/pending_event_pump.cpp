// Stand-in for the event pump's flags and the grab suspension until the input issue merges
// its pump: the flags are kept, the grab is not touched.
#include <cstdint>

#include "port/event_pump.h"

int32_t bPtrMovedByKeyboardState = 0;
int32_t bEscapePressedFlag = 0;

void SdlSuspendMouseGrab() {}
void SdlResumeMouseGrab() {}
