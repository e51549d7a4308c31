// The FM Towns edition: detection, its built-in install table, and its Japanese text: the
// switch, data-file names, text substitution, Shift-JIS measuring and drawing, and the modal
// Japanese text field.
#pragma once

#include <cstdint>

union SDL_Event;

// 1 when the installation holds FM Towns data: "MODULE.000" (in GAMEDAT, else in the current
// folder) whose eighth byte is 2, with a non-empty "COMMUNIC.JAT" beside it. Decided once a
// MODULE.000 could be read.
int SdlUsingTownsData();
// Forgets the answer (tests, a change of installation).
void SdlResetTownsData();
// Builds the install table from the edition's built-in file list and marks the game as running
// from the hard disk; used in place of reading "INSTALL.DAT".
void SdlLoadTownsInstallTable();
// The name that table gives file index 0..75, or null for an index that names no file.
const char* SdlTownsInstallName(int32_t index);

// 1 loads the executable's Japanese text (refused without FM Towns data), 0 drops it. 1, or 0
// with SDL's error text set.
int SdlSetTownsLanguage(int enable);
// Non-zero while the FM Towns Japanese text is in use.
int SdlUsingTownsJapanese();
// The Japanese text of the first known English text that equals text without regard to case,
// while the Japanese text is in use; otherwise text.
const char* SdlTranslateTownsText(const char* text);
// The name to open for a game file name: the Japanese briefing, mid-game and communication files
// while the Japanese text is in use (a static buffer then), otherwise name.
const char* SdlTownsFilename(const char* name);
// The pixel width of the widest line of a text holding a byte of 128 or more while the Japanese
// text is in use (8 a double-byte character, 4 any other, stopping before 320); else -1.
int SdlMeasureTownsText(const char* text);
// Draws such a text in the current text context with the Japanese font: 1, and the game draws
// nothing; 0 under the same conditions as the measure's -1.
int SdlDrawTownsText(const char* text);
// Non-zero when it took the character of the game's one-character output (drawn, or held as a
// lead byte), 0 when the game's font must draw it.
int SdlDrawTownsCharacter(int character);

// Modes of the text field.
constexpr int32_t kTownsInputAnyText = 0;
constexpr int32_t kTownsInputUpperCase = 1;
constexpr int32_t kTownsInputDigits = 2;
// The modal Japanese text field at the current text context's cursor, through SDL's text input
// with the input method: buffer holds the initial text and maxLength + 1 bytes. 1 when the
// player accepted a text (written to the buffer), 0 when cancelled or not possible.
int SdlReadTownsTextInput(char* buffer, int32_t maxLength, int32_t mode);
// Non-zero when the open Japanese text field took the event (keys, text and editing events;
// Alt+Enter and the quit chord pass through), else 0.
int SdlHandleTownsTextInputEvent(const SDL_Event* event);
