// Case-insensitive resolution of DOS and Windows style paths, and the game's open() on the host.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest path the port layer handles, in bytes including the terminator (4,095 characters).
constexpr size_t kSdlPathSize = 4096;

// DOS open() flags that the game passes to SdlOpen; the low two bits are the access mode.
constexpr int kDosOpenRead = 0x0;
constexpr int kDosOpenWrite = 0x1;
constexpr int kDosOpenReadWrite = 0x2;
constexpr int kDosOpenAppend = 0x8;
constexpr int kDosOpenCreate = 0x100;
constexpr int kDosOpenTruncate = 0x200;
constexpr int kDosOpenExclusive = 0x400;
constexpr int kDosOpenText = 0x4000;
constexpr int kDosOpenBinary = 0x8000;

// Maps path to an existing file system path, matching each component without regard to case;
// components that are not found keep the caller's letters. 1 on success, 0 for a null or
// over-long path or a result that does not fit.
int SdlResolvePath(const char* path, char* result, size_t size);

// SdlResolvePath, and 1 only when what it resolves to opens for reading (nothing is read): the
// probe for a file whose presence decides what runs.
int SdlResolveReadable(const char* path, char* result, size_t size);
// 1 when the host file at path opens for reading (nothing is read), else 0.
int SdlFileReadable(const char* path);

// The part of path after its last "/" or "\\".
const char* SdlPathBaseName(const char* path);
// 1 when the two names are equal without regard to ASCII case.
int SdlEqualIgnoringCase(const char* a, const char* b);

// Resolves path and makes it the current directory: 0, or -1.
int SdlChangeDirectory(const char* path);

// The game's open(): DOS flags mapped to the host's; a read-write open that is refused is
// retried read-only. Returns a descriptor or -1 (errno set; ENOENT for an empty path).
int SdlOpen(const char* path, int dosFlags, int mode);

// Size of the open file in bytes, or -1.
int64_t SdlFileLength(int descriptor);
