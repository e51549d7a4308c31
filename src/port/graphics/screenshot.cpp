// Screenshots: the pictures folder from the XDG user-directories file, numbered PNG files
// created new, and the message drawn over the presented frame for two seconds.
#include "port/graphics/screenshot.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/text_fonts.h"
#include "port/graphics/png_file.h"
#include "port/graphics/video.h"
#include "remake/flight/nrv_flight.h"

// Carries a screenshot from the request flag to a numbered PNG file and a message on screen.
// Saving clears the flag, claims a file, encodes the pixels and leaves a success or failure text
// with an end time in the shared state. While that time lasts, SdlScreenshotFrame draws the text
// into a copy of the frame and records that it was shown. SdlScreenshotMessageChanged compares
// this record with the clock, so a caller can tell when the picture must be presented again.
uint8_t g_bScreenshotRequested = 0;
char g_szScreenshotMessage[kSdlScreenshotMessageBytes] = {};
uint32_t g_dwScreenshotMessageEnd = 0;
uint8_t g_bScreenshotMessageShown = 0;
uint8_t g_abScreenshotFrame[kSdlFramePixels];

namespace {

constexpr const char* kFolderName = "Zerovane Screenshots";
constexpr const char* kPicturesKey = "XDG_PICTURES_DIR=\"";
constexpr size_t kLineLimit = 1023;
constexpr size_t kFolderBytes = 1024;
constexpr int32_t kLargestMessageFont = 16;

bool MessageStillAhead() {
  // The signed difference survives the wrap of the 32-bit tick count: with the end at 500 and the
  // clock at 4294967196, it is 600 ms and the message is still ahead.
  return static_cast<int32_t>(g_dwScreenshotMessageEnd - SDL_GetTicks()) > 0;
}

void SetMessage(const char* text) {
  std::snprintf(g_szScreenshotMessage, sizeof g_szScreenshotMessage, "%s", text);
  g_dwScreenshotMessageEnd = SDL_GetTicks() + kSdlScreenshotMessageMs;
}

// The pictures folder named in the user-directories file, or "" when it names none usable.
std::string PicturesFolder(const char* home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An empty XDG_CONFIG_HOME counts as unset.
  const std::string file = config != nullptr && config[0] != '\0'
                               ? std::string(config) + "/user-dirs.dirs"
                               : std::string(home) + "/.config/user-dirs.dirs";
  std::FILE* in = std::fopen(file.c_str(), "r");
  if (in == nullptr) return "";
  std::string found;
  std::string line;
  // The end of the file is handled like a line end, so a last line without a newline is still
  // read.
  for (int c = std::fgetc(in);; c = std::fgetc(in)) {
    if (c != EOF && c != '\n') {
      // Characters past the limit are dropped but still consumed, so the tail of a long line is
      // not taken for a new line.
      if (line.size() < kLineLimit) line.push_back(static_cast<char>(c));
      continue;
    }
    if (line.compare(0, std::strlen(kPicturesKey), kPicturesKey) == 0) {
      std::string value = line.substr(std::strlen(kPicturesKey));
      value = value.substr(0, value.find('"'));
      // With a home of /home/user, the value $HOME/Pictures becomes /home/user/Pictures. A value
      // that is not an absolute path afterwards is passed over and the search goes on.
      if (value.compare(0, 5, "$HOME") == 0) value = std::string(home) + value.substr(5);
      // No folder's name holds a NUL byte: the folder made was the part before it, and the
      // screenshots went there rather than into a folder of their own.
      if (!value.empty() && value[0] == '/' && value.find('\0') == std::string::npos) {
        found = value;
        break;
      }
    }
    line.clear();
    if (c == EOF) break;
  }
  std::fclose(in);
  return found;
}

// Claims the next free numbered name by creating it: an existing file is never touched, and a
// file made by someone else between two attempts simply moves the number on.
std::FILE* CreateNextScreenshot(const char* folder, char* path, size_t pathSize, char* name,
                                size_t nameSize) {
  const char* prefix = SdlNrvFlightActive() ? "nrv" : "zv1";
  for (int32_t n = 1; n <= kSdlScreenshotLastNumber; ++n) {
    std::snprintf(name, nameSize, "%s-%05d.png", prefix, n);
    // Without a folder the bare name is used, which puts the file in the current directory.
    const int length = folder[0] != '\0' ? std::snprintf(path, pathSize, "%s/%s", folder, name)
                                         : std::snprintf(path, pathSize, "%s", name);
    // snprintf returns the length the full path needs, so a cut-off path is refused rather than
    // created under a wrong name.
    if (length < 0 || static_cast<size_t>(length) >= pathSize) return nullptr;
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
      std::FILE* file = fdopen(descriptor, "wb");
      if (file == nullptr) {
        // The file was already created empty, so it is removed again and its number stays free.
        close(descriptor);
        unlink(path);
      }
      return file;
    }
    // Only a taken name is worth another number; other errors, such as a missing folder or no
    // permission, end the search.
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// Draws text with the glyph rows of font 1 in one colour; rows below lastRow of the glyph's
// top are the deepest drawn.
void DrawMessage(const FontPacket* font, int32_t x, int32_t y, int32_t lastRow, uint8_t colour) {
  const int32_t rows = GetFontLineHeight(font);
  const uint8_t background = GetFontBackgroundMarker(font);
  for (const char* p = g_szScreenshotMessage; *p != '\0'; ++p) {
    const auto c = static_cast<uint8_t>(*p);
    const int32_t width = GetFontCharacterWidth(font, c);
    const uint8_t* glyph = GetFontGlyph(font, c, rows, width);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(font);
    // A glyph must start at or after the end of the font header. A character without one draws
    // nothing but still advances x by its width.
    if (glyph != nullptr && glyph > bytes + kFontHeaderBytes - 1) {
      for (int32_t i = 0; i < rows && i <= lastRow; ++i) {
        const int32_t row = y + i;
        if (row < 0 || row >= kSdlFrameHeight) continue;
        for (int32_t j = 0; j < width; ++j) {
          const uint8_t value = glyph[i * width + j];
          const int32_t column = x + j;
          // Columns left of the frame are skipped as well as those right of it: a message wider
          // than the frame starts left of column 0.
          if (value == 255 || value == background || column < 0 || column >= kSdlFrameWidth) {
            continue;
          }
          g_abScreenshotFrame[row * kSdlFrameWidth + column] = colour;
        }
      }
    }
    x += width;
  }
}

// Weighs the first three bytes of a four-byte palette entry 1, 5 and 2, so the result runs from 0
// to 8 * 255 = 2040; the fourth byte is ignored.
int32_t Luminance(const uint8_t* entry) { return 5 * entry[1] + 2 * entry[2] + entry[0]; }

}  // namespace

void SdlRequestScreenshot() { g_bScreenshotRequested = 1; }

int SdlScreenshotRequested() { return g_bScreenshotRequested ? 1 : 0; }

// Leaves the buffer empty on failure, which the saving code takes as the current directory. The
// folder is created when missing, but mkdir makes just this last level, so the pictures folder
// itself must exist.
void SdlGetScreenshotFolder(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  buffer[0] = '\0';
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return;
  const std::string pictures = PicturesFolder(home);
  if (pictures.empty()) return;
  const std::string folder = pictures + "/" + kFolderName;
  // The terminating zero needs a byte too: a buffer of 1024 holds a path of at most 1023.
  if (folder.size() >= size) return;
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
}

// The request is cleared first, so a failed save is not tried again. The returned text is the
// shared message buffer, which the next save overwrites.
const char* SdlSaveScreenshot(const uint8_t* rgb, int32_t width, int32_t height, int32_t flip) {
  g_bScreenshotRequested = 0;
  char folder[kFolderBytes];
  SdlGetScreenshotFolder(folder, sizeof folder);
  char path[kFolderBytes + 32] = {};
  char name[32] = {};
  bool saved = false;
  if (rgb != nullptr && width > 0 && height > 0 &&
      static_cast<int64_t>(width) * 3 * height <= INT32_MAX) {
    std::FILE* file = CreateNextScreenshot(folder, path, sizeof path, name, sizeof name);
    if (file != nullptr) {
      const int written = SdlEncodePngToFile(file, rgb, width, height, flip);
      // fclose comes first in the condition so that the file is closed even when the encoding
      // failed.
      saved = std::fclose(file) == 0 && written;
      if (!saved) unlink(path);
    }
  }
  if (saved) {
    char message[kSdlScreenshotMessageBytes];
    std::snprintf(message, sizeof message, "Saved screenshot '%s'", name);
    SetMessage(message);
    std::fprintf(stderr, "Saved screenshot %s\n", path);
  } else {
    SetMessage("Could not save screenshot");
    std::fprintf(stderr, "Could not save screenshot %s\n", path);
  }
  return g_szScreenshotMessage;
}

const char* SdlSaveRendererScreenshot(SDL_Renderer* renderer, const SDL_Rect* rect) {
  // Null pixels take the failure path of SdlSaveScreenshot, which still clears the request and
  // sets the message.
  if (renderer == nullptr) return SdlSaveScreenshot(nullptr, 0, 0, 0);
  SDL_Rect area;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  const bool whole = rect == nullptr;
  if (whole) {
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    // SDL reports the viewport divided by the render scale: at scale 2, a width of 640 pixels
    // would read as 320. Scale 1 gives the area in real pixels.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderGetViewport(renderer, &area);
  } else {
    area = *rect;
  }
  std::vector<uint8_t> rgb;
  int read = -1;
  if (area.w > 0 && area.h > 0) {
    rgb.resize(static_cast<size_t>(area.w) * 3 * static_cast<size_t>(area.h));
    read = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGB24, rgb.data(), area.w * 3);
  }
  // The caller's scale is restored before either return below.
  if (whole) SDL_RenderSetScale(renderer, scaleX, scaleY);
  if (read != 0) return SdlSaveScreenshot(nullptr, 0, 0, 0);
  return SdlSaveScreenshot(rgb.data(), area.w, area.h, 0);
}

const uint8_t* SdlScreenshotFrame(const uint8_t* frame, const uint8_t* palette) {
  const bool shown = g_szScreenshotMessage[0] != '\0' && MessageStillAhead();
  // Recorded before the early return, so that an expired message is noted as gone.
  g_bScreenshotMessageShown = shown ? 1 : 0;
  if (frame == nullptr || palette == nullptr || !shown) return frame;
  const FontPacket* font = apTextFonts[1];
  const int32_t rows = GetFontLineHeight(font);
  if (rows < 1 || rows > kLargestMessageFont) return frame;
  int32_t width = 0;
  for (const char* p = g_szScreenshotMessage; *p != '\0'; ++p) {
    width += GetFontCharacterWidth(font, static_cast<uint8_t>(*p));
  }
  const int32_t x = (kSdlFrameWidth - width) / 2;
  // A caller may pass the copy itself back in, and memcpy must not be given overlapping buffers.
  if (frame != g_abScreenshotFrame) std::memcpy(g_abScreenshotFrame, frame, sizeof g_abScreenshotFrame);
  int32_t darkest = 0;
  int32_t brightest = 0;
  // Both searches start from entry 0, and on equal luminance the lower index stays.
  for (int32_t i = 1; i < 256; ++i) {
    if (Luminance(palette + 4 * i) < Luminance(palette + 4 * darkest)) darkest = i;
    if (Luminance(palette + 4 * i) > Luminance(palette + 4 * brightest)) brightest = i;
  }
  // The dark shadow goes first, one pixel right and down, so the bright text covers it where they
  // overlap. Both limits end at the same frame row: 3 + 196 = 2 + 197 = 199.
  DrawMessage(font, x + 1, 3, 196, static_cast<uint8_t>(darkest));
  DrawMessage(font, x, 2, 197, static_cast<uint8_t>(brightest));
  return g_abScreenshotFrame;
}

int SdlScreenshotMessageChanged() {
  if (g_szScreenshotMessage[0] == '\0') return g_bScreenshotMessageShown ? 1 : 0;
  // True when a new message has not been drawn yet, or when a drawn one has run out and must be
  // wiped from the screen.
  return (g_bScreenshotMessageShown != 0) != MessageStillAhead() ? 1 : 0;
}

// The frame copy needs no clearing, as SdlScreenshotFrame refills it before drawing.
void SdlResetScreenshotState() {
  g_bScreenshotRequested = 0;
  g_szScreenshotMessage[0] = '\0';
  g_dwScreenshotMessageEnd = 0;
  g_bScreenshotMessageShown = 0;
}
