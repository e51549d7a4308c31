// Screen services of the flight and the scenes: the space view and scene buffers, the
// conversation text area, HUD and modal messages with their key waits, the pointer over menu
// regions, a palette fade toward one colour and the objective lookup.
#pragma once

#include <cstdint>

#include "game/render/text_fonts.h"
#include "game/render/viewport.h"

constexpr int32_t kSpaceViewAllocationFlags = 32;
constexpr int32_t kMessageTextBytes = 64;
constexpr int16_t kModalMessageDuration = 9999;
constexpr int kMessageSpeedCount = 5;

// 1 while flight draws into the off-screen space buffer.
extern int32_t bViewBufferEnabled;
extern uint8_t bMessageSpeed;  // how long messages stay, 0-4
// The current HUD message text.
extern char szHudMessageBuf[96];

void ResetScreenServices();

// Ends a shown communication message and frees the space buffer.
void GetScreenUpdateFlag();
// Allocates the space buffer when enabled and without pixels; out of memory ends the game.
void initialize_view_buffer();
// Gives the space buffer the size width x height; an allocated buffer of another size is made
// again at the new size.
void SetSpaceViewBufferSize(int32_t width, int32_t height);
[[noreturn]] void ReportOutOfMemoryAndExit(const char* name);
void clear_view_buffer();
void InitializeConversationViewport();
void ResetScreenClipToFullHeight();
void InitializeConversationText();
void RefreshMemoryStatusOverlay();

// A HUD message for duration frames (0: by its length), or a modal one (9999) that waits.
void ShowOnScreenMessage(int32_t wait, int16_t duration, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// A modal message box, dismissed by a key other than 12, 25 and 80.
void ShowModalMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Blocks until the player acknowledges with a key (mode 1: a release, then a press).
void WaitForKeyAcknowledge(int32_t mode);
// Frames a message stays at the current message speed.
int16_t MeasureMessageWidth(const char* text);
void SetMessageDisplaySpeed();
void ShowGamePausedBanner(int32_t show);
void UpdateTrainSimMenuCursor();
void ResetMouseCursorFrame();
void UpdateRoomMenuCursor();
void FadeViewportPaletteToColour(Viewport* viewport, int32_t colour);
// Index of the first objective of kind whose target equals target (-1: any), else -1.
int16_t find_objective(int32_t kind, int32_t target);

// The conversation text area below the scene buffer, and its text context.
extern Viewport stCurrentConvTextViewport;
extern TextContext stCurrentConvTxtCtx;
