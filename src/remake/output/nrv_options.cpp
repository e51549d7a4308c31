// The remake's options file, its option keys with their notice, and the presentation of its
// frames; changed options reach the mixer and the music here.
#include "remake/output/nrv_options.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "port/graphics/interpolation.h"
#include "port/graphics/screenshot.h"
#include "port/paths.h"
#include "port/preference_folder.h"
#include "port/whole_file.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_sound.h"

// Keeps the player options in step with their file and draws the short notice that tells the
// player of a change. SdlLoadNrvOptions starts from the defaults and lets the file override them;
// SdlHandleNrvOptionKey then changes nrvOptions, passes the change on to the sound or music, saves
// at once and posts a notice. That notice lives in shared text and deadline variables, which
// SdlPresentNrvFrame reads on each later frame until the time is up. The notice font is made on
// first need for the renderer in use and is kept until that renderer changes or SdlFreeNrvOptions
// runs.
char szNrvNotice[kNrvNoticeBytes] = {};
uint32_t nNrvNoticeEnd = 0;
int32_t bNrvVolumeDialogOpen = 0;
NrvFrameHook pNrvFrameHook = nullptr;

namespace {

constexpr size_t kLargestOptionsFile = 4096;
constexpr int kNoticeFontSize = 10;

char szResourcePath[kSdlPathSize] = {};
NrvTextFont stNoticeFont = {};
SDL_Renderer* pNoticeRenderer = nullptr;

// A new notice replaces the one showing and restarts the full 2000 ms; text past 63 characters is
// cut to fit the buffer.
void Notice(const char* text) {
  std::snprintf(szNrvNotice, sizeof szNrvNotice, "%s", text);
  nNrvNoticeEnd = SDL_GetTicks() + kNrvNoticeMs;
}

void ForgetNoticeFont() {
  SdlDestroyNrvTextFont(&stNoticeFont);
  pNoticeRenderer = nullptr;
}

// The notice font is made for the renderer it draws on; without it the notice is not drawn.
bool NoticeFontFor(SDL_Renderer* renderer) {
  // Both halves matter: SDL textures belong to one renderer, and a zeroed font has no texture yet.
  if (pNoticeRenderer == renderer && stNoticeFont.pTexture != nullptr) return true;
  ForgetNoticeFont();
  if (SdlCreateNrvTextFont(renderer, &stNoticeFont, kNoticeFontSize) != 0) return false;
  pNoticeRenderer = renderer;
  return true;
}

void DrawNotice(SDL_Renderer* renderer) {
  if (szNrvNotice[0] == '\0') return;
  // The signed difference survives the wrap of SDL's 32-bit millisecond count: now 0xFFFFFF00
  // against an end of 0x00000100 gives -512, so the notice still shows, where a plain comparison
  // would drop it.
  if (static_cast<int32_t>(SDL_GetTicks() - nNrvNoticeEnd) >= 0) {
    szNrvNotice[0] = '\0';
    return;
  }
  if (!NoticeFontFor(renderer)) return;
  SDL_BlendMode previous = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer, &previous);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 192);
  // The text starts at x 8, so the box leaves 4 pixels on either side: a text 100 wide spans 8 to
  // 108 in a box from 4 to 112.
  const SDL_Rect box = {4, 4, SdlNrvTextWidth(&stNoticeFont, szNrvNotice) + 8, 16};
  SDL_RenderFillRect(renderer, &box);
  SdlDrawNrvProportionalText(renderer, &stNoticeFont, 8, 16, 0xFFFFFFFFu, szNrvNotice);
  SDL_SetRenderDrawBlendMode(renderer, previous);
}

// Compares the renderer's present flag with what this frame wants, so that the driver is asked to
// switch only on a change and not on every frame.
void SyncVsync(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return;
  const bool wanted = SdlDrawingInterpolatedFrame();
  const bool on = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  if (wanted != on) SDL_RenderSetVSync(renderer, wanted ? 1 : 0);
}

}  // namespace

bool NrvOptionsPath(char* path, size_t size) {
  char folder[kSdlPathSize];
  if (!SdlGetPreferenceFolder(folder, sizeof folder)) return false;
  // The name is appended directly, so the folder text must end in its own separator. A path that
  // does not fit counts as failure rather than being used cut short.
  const int n = std::snprintf(path, size, "%snrv-demo.cfg", folder);
  return n > 0 && static_cast<size_t>(n) < size;
}

void SdlLoadNrvOptions(const char* resourcePath) {
  std::snprintf(szResourcePath, sizeof szResourcePath, "%s", resourcePath != nullptr ? resourcePath : "");
  // Set before the read because NrvParseOptions leaves its output untouched when it fails, so a
  // missing or damaged file ends in these values.
  nrvOptions = NrvOptions{1, 1, 1, 100, 100};
  char path[kSdlPathSize];
  std::string text;
  if (NrvOptionsPath(path, sizeof path)) {
    SdlRemoveStaleTemporaries(path);
    if (SdlReadWholeFile(path, kLargestOptionsFile, &text)) NrvParseOptions(text.c_str(), &nrvOptions);
  }
  // Falling back to the defaults is a normal start, so SDL error text left by the steps above must
  // not reach a later reader.
  SDL_ClearError();
  SdlApplyNrvSoundOptions();
}

const char* NrvOptionsResourcePath() { return szResourcePath; }

void SdlFreeNrvOptions() {
  ForgetNoticeFont();
  szNrvNotice[0] = '\0';
  nNrvNoticeEnd = 0;
}

bool NrvSaveOptions() {
  char path[kSdlPathSize];
  if (!NrvOptionsPath(path, sizeof path)) {
    std::fprintf(stderr, "NRV options not saved: Cannot find the NRV options folder: %s\n", SDL_GetError());
    return false;
  }
  // Five names, five line ends and five 32-bit numbers of up to 11 characters come to about 100
  // bytes, so the text is never cut.
  char text[160];
  NrvFormatOptions(nrvOptions, text, sizeof text);
  // Never rewritten in place: a write that fails keeps the old file whole.
  switch (SdlReplaceWholeFile(path, text, std::strlen(text))) {
    case SdlWholeFileWrite::kReplaced:
      return true;
    case SdlWholeFileWrite::kNoTemporary:
      std::fprintf(stderr,
                   "NRV options not saved: Cannot create a temporary NRV options file beside %s: %s; the previous "
                   "options are unchanged\n",
                   path, std::strerror(errno));
      return false;
    case SdlWholeFileWrite::kFailed:
      break;
  }
  std::fprintf(stderr, "NRV options not saved: Cannot replace NRV options file %s: %s; the previous options are unchanged\n",
               path, std::strerror(errno));
  return false;
}

void SdlPresentNrvFrame(SDL_Renderer* renderer) {
  // Taken before DrawNotice, so the saved picture shows no notice, while the message about it
  // appears from this same frame on.
  if (SdlScreenshotRequested()) {
    const char* message = SdlSaveRendererScreenshot(renderer, nullptr);
    if (message != nullptr) Notice(message);
  }
  DrawNotice(renderer);
  SyncVsync(renderer);
  // Runs after the notice is drawn, so the hook sees the finished picture, and before the present,
  // after which SDL no longer guarantees the back buffer's contents.
  if (pNrvFrameHook != nullptr) pNrvFrameHook(renderer);
  SDL_RenderPresent(renderer);
}

int SdlHandleNrvOptionKey(SDL_Window* window, SDL_Event* event) {
  if (event == nullptr || (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP)) return 0;
  const SDL_Keysym& key = event->key.keysym;
  if ((key.mod & KMOD_CTRL) == 0) return 0;
  if (key.sym != SDLK_b && key.sym != SDLK_n && key.sym != SDLK_u && key.sym != SDLK_v) return 0;
  // Key releases, repeats and keys pressed during the dialog are claimed but change nothing:
  // holding Ctrl+U switches the music once.
  if (event->type == SDL_KEYUP || event->key.repeat != 0 || bNrvVolumeDialogOpen) return 1;
  const char* notice = nullptr;
  switch (key.sym) {
    case SDLK_b:
      nrvOptions.Text = nrvOptions.Text ? 0 : 1;
      notice = nrvOptions.Text ? "Text messages on" : "Text messages off";
      break;
    case SDLK_n:
      nrvOptions.Sound = nrvOptions.Sound ? 0 : 1;
      if (!nrvOptions.Sound) SdlStopNrvSounds();
      SdlApplyNrvSoundOptions();
      notice = nrvOptions.Sound ? "Sound on" : "Sound off";
      break;
    case SDLK_u:
      nrvOptions.Music = nrvOptions.Music ? 0 : 1;
      SdlRefreshNrvMusic();
      notice = nrvOptions.Music ? "Music on" : "Music off";
      break;
    // Just Ctrl+V gets here, since other keys were turned away above. The notice stays null, so a
    // successful save is silent, and the file is written however the dialog was closed.
    default:
      NrvRunVolumeDialog(window);
      break;
  }
  // The change holds for this run either way; the notice tells the player when it will not
  // outlast it (standard error has the reason).
  if (NrvSaveOptions()) {
    if (notice != nullptr) Notice(notice);
  } else if (notice != nullptr) {
    char told[kNrvNoticeBytes];
    std::snprintf(told, sizeof told, "%s (not saved)", notice);
    Notice(told);
  } else {
    Notice("Options not saved");
  }
  return 1;
}
