// The FM Towns edition: detection, Japanese text and its own audio device.
#pragma once

#include <cstdint>

union SDL_Event;

// 1 when the installation holds FM Towns data, decided once for the run.
int SdlUsingTownsData();
// 1 loads the executable's Japanese text (refused without FM Towns data), 0 drops it. 1, or 0
// with SDL's error text set.
int SdlSetTownsLanguage(int enable);
// Non-zero while the FM Towns Japanese text is in use.
int SdlUsingTownsJapanese();
// The Japanese counterpart of one of the edition's known English texts while the Japanese text
// is in use; otherwise the text itself.
const char* SdlTranslateTownsText(const char* text);
// Plays PCM effect 1-38 at volume and pan 0-127 (placed at source, -1 none; looped when loop is
// set) on one of the mixer's channels: the effect's handle (bit 30 set), or 0.
int32_t SdlPlayTownsEffect(int32_t effect, int32_t volume, int32_t pan, int32_t source,
                           int32_t loop);
// The name to open for a game file name (changed only with the Japanese text).
const char* SdlTownsFilename(const char* name);
// Opens the FM Towns mixer's audio device: 1, or 0 with SDL's error text set.
int SdlInitializeTownsAudio();
// Closes the FM Towns audio; harmless when never opened.
void SdlShutdownTownsAudio();
// The FM Towns audio's per-frame service on the main thread.
void SdlServiceTownsAudio();
// 1 when handle is an effect handle and the device is open (its channels stop), else 0.
int SdlStopTownsEffect(int handle);
void SdlStopTownsEffects();
// The game's music request (0..40) with its command type, as CD audio.
void SdlTownsMusicCommand(int request, int type);
// Builds the install table from the edition's built-in file list and marks the game as running
// from the hard disk; used in place of reading "INSTALL.DAT".
void SdlLoadTownsInstallTable();
// Draws the whole text itself when it is Japanese text: non-zero, and the game draws nothing.
int SdlDrawTownsText(const char* text);
// Non-zero when it took the character (part of a double-byte character).
int SdlDrawTownsCharacter(int character);
// The pixel width of Japanese text, or -1 for any other text.
int SdlMeasureTownsText(const char* text);
// Non-zero when the Japanese text entry is open and took the event (keys, text and editing
// events; Alt+Enter and the quit chord pass through), else 0.
int SdlHandleTownsTextInputEvent(const SDL_Event* event);
