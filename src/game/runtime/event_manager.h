// The game's event manager: whether it runs, its start with the input resources, its pump hook,
// and the input settings the start-up fixes.
#pragma once

#include <cstdint>

struct RLEShape;

extern int16_t nEventManagerActive;     // 1 from the game's start-up until its exit routine
extern RLEShape* pMouseCursorResource;  // the mouse cursor shapes (file 14, section 0)
extern int32_t nInputDoubleClickInterval;  // sixtieths between the clicks of a double click, 2
extern int32_t nMenuInputRepeatDelay;      // sixtieths before a held menu key repeats, 6
extern int32_t nInputRepeatTickScale;      // the event manager's second tick value, 20

using EventManagerInitRoutine = int (*)(int16_t value);

// Starts the event manager: active, the init routine called with value when there is one; 1.
int16_t InitializeEventManager(int16_t value, EventManagerInitRoutine init, void* pointer);
void ShutdownEventManager();
// Stops the event manager when it runs.
void EMShutDown();
// The routine every PumpWindowMessages calls first (null for none).
void SetEventManagerPump(void (*pump)());
// The event manager's init routine: tick values and the mouse cursor shapes on the screen: 0.
int InitializeEventManagerResources(int16_t value);
// Back to the program start (not running, no cursor shapes).
void ResetEventManager();
