// The frame layer: the frame buffer, presenting a dirty frame with the pointer drawn in, and
// the presentation's failures.
#include "game/render/frame_layer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/input/mouse_cursor.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"
#include "port/win32_calls.h"

// Owns the indexed frame buffer and hands it, with the palette, to the video port. Drawing code
// marks the frame dirty, and the regular present shows it, clears the mark, then services sound
// and throttles. The rectangle and palette presents show the frame at once and leave the mark
// alone. Installing must come first, since without a buffer nothing is presented; a failed present
// ends the program.
uint8_t* pDIBImage = nullptr;
uint8_t abDIBPaletteQuads[kPaletteEntries][4] = {};
PaletteRgbWords awPaletteRgbWordsList[kPaletteEntries] = {};
int32_t bPendingDIBSlam = 0;
SDL_Window* hDIBParentWindow = nullptr;
char szDIBFailureString[256] = {};

namespace {

constexpr int32_t kNoticeWindowWidth = 320;
constexpr int32_t kNoticeWindowHeight = 200;

int PresentFrame() { return SdlPresentIndexedFrame(pDIBImage, &abDIBPaletteQuads[0][0]); }

// The pointer counts only when its viewport draws into this very buffer. The null test keeps two
// null pointers from matching.
bool PointerDrawnOnFrame() {
  const Viewport* viewport = stMouseCursorState.pViewport;
  return pDIBImage != nullptr && viewport != nullptr && viewport->pPixels == pDIBImage;
}

}  // namespace

void DIBinstall(SDL_Window* window) {
  // Stored before anything can fail, because DIBerror uses it for the notice.
  hDIBParentWindow = window;
  if (!SdlInitializeVideo(window)) DIBerror("DIBinstall");
  std::memset(abDIBPaletteQuads, 0, sizeof abDIBPaletteQuads);
  // A second install keeps the existing buffer and its pixels, while the palette is cleared each
  // time.
  if (pDIBImage == nullptr) {
    pDIBImage = static_cast<uint8_t*>(std::calloc(kScreenPixelBytes, 1));
    if (pDIBImage == nullptr) DIBerror("DIBmakeDIB");
  }
  stScreenView.pPixels = pDIBImage;
  stScreenView.pOwningBlock = pDIBImage;
  DIBslam();
}

void DIBunInstall() {
  // Detaches the screen view before the buffer is freed, but only if it still points there; a view
  // moved to other pixels is left alone.
  if (pDIBImage != nullptr && stScreenView.pPixels == pDIBImage) {
    stScreenView.pPixels = nullptr;
    stScreenView.pOwningBlock = nullptr;
  }
  std::free(pDIBImage);
  pDIBImage = nullptr;
  SdlShutdownVideo();
}

void DIBpositionWindow() {
  SdlShutdownVideo();
  SdlSetVideoWindowSize(hDIBParentWindow, kNoticeWindowWidth, kNoticeWindowHeight);
}

uint8_t* GetDIBPixelBuffer() { return pDIBImage; }

void DIBslam() { bPendingDIBSlam = 1; }

int DIBslamReal() {
  UpdateStreamerStoppedFlag();
  int presented = 0;
  if (bPendingDIBSlam) {
    // Decided once, so that the capture and the restore stay paired around the present.
    const bool pointer = PointerDrawnOnFrame();
    if (pointer) {
      CaptureMouseCursorBackground();
      DrawMouseCursor();
    }
    // A deferred flight frame is not presented and gives 0, but its dirty mark is still cleared
    // below.
    if (pDIBImage != nullptr && !SdlFlightFrameDeferred()) {
      if (!PresentFrame()) DIBerror("DIBslamReal");
      presented = 1;
    }
    // Takes the pointer out again, so the game's own pixels do not keep it.
    if (pointer) RestoreMouseCursorBackground();
    bPendingDIBSlam = 0;
  }
  // Runs for a clean frame too, so calling this in a loop keeps sound and pacing going.
  ServiceSoundSystem();
  ThrottleFrameAndDrawFps(pCurTextContext);
  return presented;
}

int DIBupdate(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x1 >= kScreenWidth || y1 >= kScreenHeight || x2 < 0 || y2 < 0) return 0;
  // Corners are inclusive: x from -5 to 10 clips to 0..10 and presents, while 20 to 10 is empty
  // and returns 0.
  if (std::min(x2, kScreenWidth - 1) < x1 || std::min(y2, kScreenHeight - 1) < y1) return 0;
  if (pDIBImage == nullptr) return 0;
  if (!PresentFrame()) DIBerror("DIBupdate");
  return 1;
}

void DIBramPalette() {
  if (pDIBImage == nullptr) return;
  if (!PresentFrame()) DIBerror("DIBramPalette");
}

void DIBwaitForVerticalBlank() { SdlWaitForVerticalBlank(); }

void DIBerror(const char* name) {
  // The error text is read before the shutdown, so the notice reports the failure that led here.
  std::snprintf(szDIBFailureString, sizeof szDIBFailureString, "ERROR: %s - (%s)", name,
                SdlGetVideoErrorText());
  SdlShutdownVideo();
  if (hDIBParentWindow != nullptr) {
    SdlSetVideoWindowSize(hDIBParentWindow, kNoticeWindowWidth, kNoticeWindowHeight);
  }
  SdlMessageBoxA(hDIBParentWindow, szDIBFailureString, "SDL Video Error", kSdlMbIconError);
  std::exit(1);
}

int GetMusicDriverPresent() { return 1; }
