// Small replacements for the Win32 and DOS runtime calls that the game makes.
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Window;

constexpr intptr_t kSdlInvalidHandleValue = -1;

// Message box flags and results as the game passes and expects them.
constexpr uint32_t kSdlMbOkCancel = 0x1;
constexpr uint32_t kSdlMbIconError = 0x10;
constexpr int kSdlIdOk = 1;
constexpr int kSdlIdCancel = 2;

// The current directory into buffer; its length, or 0 on failure, a zero size or a null buffer.
uint32_t SdlGetCurrentDirectoryA(uint32_t size, char* buffer);
// SdlChangeDirectory: 1 on success, 0 on failure.
int SdlSetCurrentDirectoryA(const char* path);
// No device can be opened this way in this system: always the invalid handle.
intptr_t SdlCreateFileA(const char* name, uint32_t access, uint32_t share, void* security,
                        uint32_t creation, uint32_t flags, void* templateFile);
// Stores 0 in *bytesReturned when given and fails (0).
int SdlDeviceIoControl(intptr_t device, uint32_t code, void* in, uint32_t inSize, void* out,
                       uint32_t outSize, uint32_t* bytesReturned, void* overlapped);
// 0: the drive type is never determined, so no drive is a CD-ROM drive.
uint32_t SdlGetDriveTypeA(const char* root);
// Always fails (0).
int SdlGetVolumeInformationA(const char* root, char* name, uint32_t nameSize, uint32_t* serial,
                             uint32_t* maxComponent, uint32_t* fsFlags, char* fsName,
                             uint32_t fsNameSize);
// A blocking message box; kSdlIdCancel when flags hold kSdlMbOkCancel, else kSdlIdOk.
int SdlMessageBoxA(SDL_Window* owner, const char* text, const char* caption, uint32_t flags);
// Draws nothing and returns 1.
int SdlTextOutA(void* context, int x, int y, const char* text, int length);
// SDL's high-resolution counter into *out; returns 1.
int SdlQueryPerformanceCounter(uint64_t* out);
// Milliseconds since SDL started, 32 bits, and the same count in 64 bits.
uint32_t SdlGetTicks();
uint64_t SdlGetTicks64();
void SdlSleep(uint32_t milliseconds);
// Debug output: the text is discarded.
void SdlOutputDebugString(const char* text);

// Number formatting into a buffer of the given size (always terminated, never overrun): radix
// 10 gives signed decimal (unsigned for SdlUltoa), radix 16 the value's bits in lower-case
// hexadecimal (an int is widened with its sign to 64 bits first), any other radix an empty text.
// Each returns the buffer.
char* SdlItoa(int32_t value, char* buffer, size_t size, int radix);
char* SdlLtoa(int64_t value, char* buffer, size_t size, int radix);
char* SdlUltoa(uint64_t value, char* buffer, size_t size, int radix);
// Upper-cases the ASCII letters in place and returns text.
char* SdlStrupr(char* text);

// The game's DOS string routines. DosMemcpy allows overlapping areas.
const char* DosStrchr(const char* text, int character);
char* DosStrcpy(char* destination, const char* source);
size_t DosStrlen(const char* text);
void* DosMemcpy(void* destination, const void* source, size_t count);
