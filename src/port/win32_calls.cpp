// The Win32 and DOS runtime calls that the game makes, answered on SDL and POSIX.
#include "port/win32_calls.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>

#include "port/message_box.h"
#include "port/paths.h"

namespace {

// Longest text the number formatting produces: a sign and twenty decimal digits of 2^64 - 1,
// or sixteen hexadecimal digits.
constexpr size_t kNumberTextSize = 24;

// Writes text into buffer, cut to what fits with the terminator; nothing for a null buffer or
// a size of 0.
char* CopyBounded(const char* text, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return buffer;
  size_t length = std::strlen(text);
  if (length > size - 1) length = size - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return buffer;
}

// Digits of magnitude in the given base, most significant first, behind an optional minus.
void FormatMagnitude(uint64_t magnitude, bool negative, unsigned base, char (&text)[kNumberTextSize]) {
  static const char kDigits[] = "0123456789abcdef";
  char reversed[kNumberTextSize];
  size_t count = 0;
  do {
    reversed[count++] = kDigits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  size_t position = 0;
  if (negative) text[position++] = '-';
  while (count > 0) text[position++] = reversed[--count];
  text[position] = '\0';
}

// The shared body of the itoa family. Radix 16 shows the 64-bit pattern, so negative values
// come out as their two's complement (the callers pass ints already widened with their sign).
char* FormatNumber(uint64_t bits, bool isSigned, char* buffer, size_t size, int radix) {
  char text[kNumberTextSize] = "";
  if (radix == 10) {
    bool negative = isSigned && static_cast<int64_t>(bits) < 0;
    // Negating in unsigned arithmetic keeps the most negative value representable.
    FormatMagnitude(negative ? 0 - bits : bits, negative, 10, text);
  } else if (radix == 16) {
    FormatMagnitude(bits, false, 16, text);
  }
  return CopyBounded(text, buffer, size);
}

}  // namespace

uint32_t SdlGetCurrentDirectoryA(uint32_t size, char* buffer) {
  if (size == 0 || buffer == nullptr) return 0;
  if (getcwd(buffer, size) == nullptr) return 0;
  return static_cast<uint32_t>(std::strlen(buffer));
}

int SdlSetCurrentDirectoryA(const char* path) { return SdlChangeDirectory(path) == 0 ? 1 : 0; }

intptr_t SdlCreateFileA(const char*, uint32_t, uint32_t, void*, uint32_t, uint32_t, void*) {
  return kSdlInvalidHandleValue;
}

int SdlDeviceIoControl(intptr_t, uint32_t, void*, uint32_t, void*, uint32_t, uint32_t* bytesReturned,
                       void*) {
  if (bytesReturned != nullptr) *bytesReturned = 0;
  return 0;
}

uint32_t SdlGetDriveTypeA(const char*) { return 0; }

int SdlGetVolumeInformationA(const char*, char*, uint32_t, uint32_t*, uint32_t*, uint32_t*, char*,
                             uint32_t) {
  return 0;
}

int SdlMessageBoxA(SDL_Window* owner, const char* text, const char* caption, uint32_t flags) {
  Uint32 icon = (flags & kSdlMbIconError) != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
  SdlShowMessageBox(icon, caption, text, owner);
  // SDL's simple box offers OK alone, so the answer comes from the flags, not from the user.
  return (flags & kSdlMbOkCancel) != 0 ? kSdlIdCancel : kSdlIdOk;
}

int SdlTextOutA(void*, int, int, const char*, int) { return 1; }

int SdlQueryPerformanceCounter(uint64_t* out) {
  if (out != nullptr) *out = SDL_GetPerformanceCounter();
  return 1;
}

uint32_t SdlGetTicks() { return SDL_GetTicks(); }

uint64_t SdlGetTicks64() { return SDL_GetTicks64(); }

void SdlSleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }

void SdlOutputDebugString(const char*) {}

char* SdlItoa(int32_t value, char* buffer, size_t size, int radix) {
  return FormatNumber(static_cast<uint64_t>(static_cast<int64_t>(value)), true, buffer, size, radix);
}

char* SdlLtoa(int64_t value, char* buffer, size_t size, int radix) {
  return FormatNumber(static_cast<uint64_t>(value), true, buffer, size, radix);
}

char* SdlUltoa(uint64_t value, char* buffer, size_t size, int radix) {
  return FormatNumber(value, false, buffer, size, radix);
}

char* SdlStrupr(char* text) {
  if (text == nullptr) return text;
  for (char* c = text; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  return text;
}

const char* DosStrchr(const char* text, int character) { return std::strchr(text, character); }

char* DosStrcpy(char* destination, const char* source) { return std::strcpy(destination, source); }

size_t DosStrlen(const char* text) { return std::strlen(text); }

void* DosMemcpy(void* destination, const void* source, size_t count) {
  if (count == 0) return destination;
  return std::memmove(destination, source, count);
}
