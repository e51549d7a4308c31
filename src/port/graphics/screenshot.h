// Screenshots: a request for the next presented frame, numbered PNG files in the user's
// pictures folder, and the short message drawn over the frame afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/graphics/video.h"

struct SDL_Rect;
struct SDL_Renderer;

constexpr size_t kSdlScreenshotMessageBytes = 64;
constexpr uint32_t kSdlScreenshotMessageMs = 2000;
constexpr int32_t kSdlScreenshotLastNumber = 99999;

extern uint8_t g_bScreenshotRequested;  // a screenshot of the next presented frame is wanted
extern char g_szScreenshotMessage[kSdlScreenshotMessageBytes];  // shown over the frame
extern uint32_t g_dwScreenshotMessageEnd;  // SDL milliseconds at which the message expires
extern uint8_t g_bScreenshotMessageShown;  // the last presented frame showed the message
extern uint8_t g_abScreenshotFrame[kSdlFramePixels];  // the frame with the message drawn in

void SdlRequestScreenshot();
int SdlScreenshotRequested();
// Writes the RGB pixels (3 bytes each, rows of width x 3) to the next free numbered file and
// sets the message: the message text. Clears the request.
const char* SdlSaveScreenshot(const uint8_t* rgb, int32_t width, int32_t height, int32_t flip);
// Reads the renderer's output inside rect (or its whole viewport at scale 1) and saves it.
const char* SdlSaveRendererScreenshot(SDL_Renderer* renderer, const SDL_Rect* rect);
// The frame to present: the given one, or a copy with the message drawn in while it shows.
const uint8_t* SdlScreenshotFrame(const uint8_t* frame, const uint8_t* palette);
// 1 when the message appeared or expired since the last presented frame.
int SdlScreenshotMessageChanged();
// The folder "Zerovane Screenshots" in the XDG pictures folder (made when missing), or "".
void SdlGetScreenshotFolder(char* buffer, size_t size);
// Writes an 8-bit RGB PNG to a new file (an existing file is never replaced): 1 when the
// whole file was written and closed.
int SdlWritePng(const char* path, const uint8_t* rgb, int32_t width, int32_t height,
                int32_t flip);

void SdlResetScreenshotState();
