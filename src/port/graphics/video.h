// Video state and presentation of the 320x200 indexed frame: renderer choice, letterbox and
// coordinate maps, SDL's 2-D renderer with its streaming texture, the EGA look, the space-frame
// hooks of the OpenGL renderer, thruster positions and video static.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct RLEShape;
struct Viewport;

constexpr int32_t kSdlFrameWidth = 320;
constexpr int32_t kSdlFrameHeight = 200;
constexpr int32_t kSdlFramePixels = kSdlFrameWidth * kSdlFrameHeight;
constexpr int32_t kSdlEgaColours = 16;
constexpr int32_t kSdlThrusterSlots = 64;

extern bool g_videoBackend;                 // true for the OpenGL renderer
extern SDL_Renderer* g_pSdlRenderer;        // SDL's 2-D renderer; null when not started
// Streaming texture in the window's pixel format: 320x200, or the letterbox's size on the
// software renderer, whose palette pass scales the frame itself.
extern SDL_Texture* g_pSdlFrameTexture;
extern const uint8_t* g_pSdlPresentedPalette;  // display palette of the last present (B, G, R, flag)
extern uint8_t g_abSdlLastFrame[kSdlFramePixels];  // the last frame the 2-D renderer presented
extern bool g_bEgaDitherEnabled;            // the 16-colour EGA look ("--ega")
// The EGA colours as display-palette entries 0..15; the other 240 entries stay black so that the
// array is a whole palette to every reader.
extern uint8_t g_abEgaDitherPalette[256 * 4];
extern uint8_t g_abEgaDitherTable[256];     // two EGA colours per game index (low, high nibble)
extern uint8_t g_abEgaDitherPixels[kSdlFramePixels];  // the dithered frame
extern float g_afThrusterScreenX[kSdlThrusterSlots];  // thruster sprite position per object slot
extern float g_afThrusterScreenY[kSdlThrusterSlots];
extern uint32_t g_dwSdlStaticNoiseSeed;     // xorshift state of the static, initially 0x1F123BB5

// 1 chooses the OpenGL renderer, anything else SDL's 2-D renderer.
void SdlSetVideoBackend(int32_t value);
// 1 while the OpenGL renderer is chosen.
int SdlUsingGlRenderer();
// Adds the OpenGL window flag and context attributes when the OpenGL renderer is chosen:
// 1, or 0 for a null pointer or a refused attribute.
int SdlConfigureVideoWindow(uint32_t* windowFlags);
void SdlEnableEgaDither();

// The largest centred 4:3 rectangle of an output of width x height pixels (x, y counted from
// the top-left; the left and bottom margins take the smaller half of an odd margin).
void SdlCalculateOutputViewport(int32_t width, int32_t height, int32_t* x, int32_t* y, int32_t* w,
                                int32_t* h);
// Maps between the 320x200 frame and window coordinates: 1, or 0 (outputs untouched) for a null
// window or output pointer or a window size of 0.
int SdlMapLogicalToWindow(SDL_Window* window, int32_t x, int32_t y, int32_t* windowX,
                          int32_t* windowY);
int SdlMapWindowToLogical(SDL_Window* window, int32_t windowX, int32_t windowY, int32_t* x,
                          int32_t* y);

// Starts the output for the window (shutting any earlier one down first): 1, or 0 with SDL's
// error text set. When the OpenGL renderer cannot start, SDL's 2-D renderer takes over (the
// renderer choice then reads false).
int SdlInitializeVideo(SDL_Window* window);
void SdlShutdownVideo();
// Presents 64,000 palette indices through a 256-entry palette of blue, green, red, flag:
// 1 when presented, 0 on failure.
int SdlPresentIndexedFrame(const uint8_t* pixels, const uint8_t* palette);
// The same with the palette of the last present (0 when there was none).
int SdlPresentCurrentFrame(const uint8_t* pixels);
// Converts the frame through the palette, scaled nearest-neighbour to the texture's size, into
// the streaming texture: 1, or 0 without a texture, pixels or palette or when the upload fails.
int SdlUploadIndexedFrame(const uint8_t* pixels, const uint8_t* palette);
void SdlWaitForVerticalBlank();
// Whether an OpenGL renderer string names a software rasteriser (Mesa's llvmpipe or softpipe, a
// "software rasterizer"): every present through it costs many times a copy of the picture.
bool SdlIsSoftwareRasteriser(const char* glRenderer);
// The GL_RENDERER string of the OpenGL context current on this thread; null without one.
const char* SdlCurrentGlRenderer();
// The refresh rate in Hz of the display the window is on (the first display for a null window):
// 60 when SDL reports none.
int32_t SdlDisplayRefreshRate(SDL_Window* window);
// Sets the window's size (nothing for a null window).
void SdlSetVideoWindowSize(SDL_Window* window, int32_t width, int32_t height);
// SDL's error text of the last failure.
const char* SdlGetVideoErrorText();

// Space-frame hooks of the OpenGL renderer; without effect on SDL's 2-D renderer.
void SdlBeginSpaceFrame(const uint8_t* geometry, int32_t viewMode, int32_t cockpitless,
                        int32_t backgroundColour);
void SdlCompleteSpaceFrame();
void SdlCancelSpaceFrame();
// 1 when the OpenGL renderer took the sprite (the caller then does not draw it), else 0. The
// position is the sprite's exact hot spot in the viewport, which the renderer draws sharp.
int SdlRecordSpaceSprite(Viewport* viewport, RLEShape* shape, int32_t frame, int32_t angle,
                         int32_t scale, int32_t flip, float x, float y);
// The shape's packet is released or reloaded: the OpenGL renderer forgets its frames, whose
// address may come back holding another shape.
void SdlForgetSpaceShape(const void* shape);
void SdlSetThrusterScreenPosition(int32_t slot, float x, float y);
void SdlGetThrusterScreenPosition(int32_t slot, float* x, float* y);

// Video static over the viewport: about three pixels in four change with density below 3, one
// in two from 3 up, each to colour or black.
void SdlDrawViewportStatic(Viewport* viewport, int32_t density, int32_t colour);

// Puts the video state back to the start (shutting the output down).
void SdlResetVideoState();
