// The DIB frame layer: the 320x200 indexed frame, its display palette, its presentation in the
// game window and the frame throttle.
#pragma once

#include <cstdint>

struct SDL_Window;
struct TextContext;
struct Viewport;

constexpr int32_t kPaletteEntries = 256;
constexpr int32_t kPaletteFileOffset = 48;  // the triplets of a palette file start here
constexpr int32_t kPaletteTripletBytes = 768;
constexpr int32_t kCinematicFrameIntervalMs = 62;
constexpr float kSpaceFlightSlowestRate = 8.0f;
constexpr float kSpaceFlightFastestRate = 32.0f;

// A palette entry as the game's palette work and fades handle it (each 0..255).
struct PaletteRgbWords {
  int16_t red;
  int16_t green;
  int16_t blue;
};

// Changed flags of abDIBPaletteQuads entries (the presentation does not read them).
constexpr uint8_t kPaletteEntryChanged = 1;
constexpr uint8_t kPaletteWholeChanged = 4;

extern uint8_t* pDIBImage;  // 64,000 palette indices, row after row; null until installed
// 256 entries of blue, green, red and the changed flag: what every present hands on.
extern uint8_t abDIBPaletteQuads[kPaletteEntries][4];
// Word copy of the palette, kept by single-entry changes and the game's palette save.
extern PaletteRgbWords awPaletteRgbWordsList[kPaletteEntries];
extern int32_t bPendingDIBSlam;       // 1 when the frame changed since the last present
extern SDL_Window* hDIBParentWindow;  // the game window the frame is shown in
extern char szDIBFailureString[256];  // text of the last presentation failure

// Frame timing.
extern int32_t nFrameIntervalMs;          // milliseconds between frames, initially 62
extern int32_t nFrameDeadlineMs;          // tick count of the next frame; 0 = at once
extern int32_t bSpaceFlightFrameTiming;   // 1 while flight pacing is on
extern float fSpaceFlightFrameRate;       // maximum flight frames per second, 8.0..32.0
extern char szSpaceFlightFpsCapMessage[64];  // text of the last rate message
extern uint32_t dwLastThrottleTicks;      // tick count of the previous throttle (frame-rate switch)

// Installs the frame layer on the window: presentation, a cleared palette, the frame buffer.
void DIBinstall(SDL_Window* window);
// Frees the frame buffer and shuts the presentation down; harmless when not installed.
void DIBunInstall();
// Shuts the presentation down and shrinks the window to 320x200 (before a notice box).
void DIBpositionWindow();
uint8_t* GetDIBPixelBuffer();
// Marks the frame dirty.
void DIBslam();
// Presents a dirty frame (with the mouse pointer drawn in), services the sound system and
// throttles: 1 when a frame was presented.
int DIBslamReal();
// Presents the whole frame when the rectangle, clipped to the screen, is not empty: 1 when it
// presented.
int DIBupdate(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Presents the frame with the current palette.
void DIBramPalette();
void DIBwaitForVerticalBlank();
// Ends the program on a presentation failure: message box "SDL Video Error", status 1.
[[noreturn]] void DIBerror(const char* name);
// Always 1 (asked by the game's start-up).
int GetMusicDriverPresent();

// Palette entries (index 0..255; other indices are ignored).
void CachePaletteEntryFromWords(int32_t index, const PaletteRgbWords* words);
void DIBsetPalette(int32_t index, const PaletteRgbWords* words);
void SetPaletteEntry(int32_t index, const PaletteRgbWords* words);
void GetPaletteEntryAsWords(int32_t index, PaletteRgbWords* words);
void GetPaletteEntry(int32_t index, PaletteRgbWords* words);
void DIBwholePaletteFromTriplets(const uint8_t* triplets);
void DIBwholePaletteFromWords(const PaletteRgbWords* words);
// Loads the 768 bytes of triplets at offset 48 of a palette file found without regard to case:
// 1, or 0 with the palette unchanged when it cannot be found or read or is too short for them.
int LoadPaletteTripletsFile(const char* name);
void MarkActivePaletteEntries(const Viewport* viewport, uint8_t* flags);
int32_t CollectActivePaletteIndices(const Viewport* viewport, uint8_t* list, int32_t size);
// One step of the palette fade: 1 after a step, 0 when the fade is over (its state is then
// released and the next call starts a new fade) or its state cannot be allocated.
int32_t StepPaletteTransition(int16_t* values, const int16_t* targets, int32_t count);

// Frame timing.
void SetSpaceFlightFrameTiming();
void SetCinematicFrameTiming();
// The in-flight rate keys: step -0.5 or +0.5 frames per second, kept within 8..32.
void ReportSpaceFlightMaxFps(float step);
void ThrottleFrameAndDrawFps(TextContext* context);

// Ends a fade in progress and releases its state.
void ResetPaletteFade();
// Puts the frame layer's globals back to the start state (frees the frame buffer and the fade).
void ResetFrameLayer();
