// The remake's player options file ("nrv-demo.cfg"), the four option keys (Ctrl+B text, Ctrl+N
// sound, Ctrl+U music, Ctrl+V the volume dialog), the notice they show and the presentation
// of every remake frame. The options themselves are nrv_option_values.h's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "remake/output/nrv_option_values.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

constexpr uint32_t kNrvNoticeMs = 2000;
constexpr size_t kNrvNoticeBytes = 64;

// The notice at the top left and the SDL millisecond at which it goes.
extern char szNrvNotice[kNrvNoticeBytes];
extern uint32_t nNrvNoticeEnd;
// 1 while the volume dialog is open.
extern int32_t bNrvVolumeDialogOpen;

// The options file's path in the preference folder: false when there is none.
bool NrvOptionsPath(char* path, size_t size);

// Keeps the resource path for the dialog picture, reads the options file (its defaults when
// it is missing or unreadable) and applies the effects gain.
void SdlLoadNrvOptions(const char* resourcePath);
// The resource path the dialog picture is read from.
const char* NrvOptionsResourcePath();
// Forgets the notice and its font.
void SdlFreeNrvOptions();
// Writes the options file whole: false when it cannot be written (the reason on standard error),
// and the old file is then kept as it was.
bool NrvSaveOptions();
// Called with every finished remake frame just before it is presented; null for none. Tests and
// benchmarks look at the frames and script their input through it.
using NrvFrameHook = void (*)(SDL_Renderer* renderer);
extern NrvFrameHook pNrvFrameHook;
// Presents one frame: the screenshot and its notice, the option notice, vertical sync on only
// while an in-between frame is drawn.
void SdlPresentNrvFrame(SDL_Renderer* renderer);
// 1 when the event is an option key (handled or swallowed), else 0.
int SdlHandleNrvOptionKey(SDL_Window* window, SDL_Event* event);
// The volume dialog, modal until closed (OK, Cancel, a key, or a quit put back on the queue).
void NrvRunVolumeDialog(SDL_Window* window);
